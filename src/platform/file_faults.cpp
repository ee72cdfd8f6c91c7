// The fault seam of the host files: the Nth operation of a kind made to fail (once, or from then
// on), a hook that hears every operation, and whether an operation is part way through its writes.
#include "platform/files.h"

#include "platform/files_host.h"
#include "platform/host.h"

using namespace Files_Host;

namespace {
struct Fault_State {
    int Count = 0;
    int Target = 0;
    bool Persistent = false;
    int Code = 101;
};

Fault_State Faults[6];

Fault_Hook Hook = nullptr;

// Something was written since the last wait for a key: an operation may be part way through.
bool Wrote_Since_Wait = false;
}  // namespace

namespace Files_Host {
// A signal is honoured in reads only while no operation is part way through its writes.
void Check_Signals_In_Read()
{
    if (!Wrote_Since_Wait) Host_Check_Signals();
}

bool Writes_Pending() { return Wrote_Since_Wait; }
void Note_Write() { Wrote_Since_Wait = true;
}

// Counts an operation; the error code it must fail with, or 0.
int Fault_Hit(Fault_Op op)
{
    if (Hook && op != Fault_Op::Short_Write && op != Fault_Op::Not_Regular) Hook(op);
    Fault_State& f = Faults[static_cast<int>(op)];
    ++f.Count;
    if (f.Target == 0) return 0;
    if (f.Count == f.Target || (f.Persistent && f.Count > f.Target)) return f.Code;
    return 0;
}
}  // namespace Files_Host

void Fault_Set(Fault_Op op, int nth, bool persistent, int error_code)
{
    Fault_State& f = Faults[static_cast<int>(op)];
    f.Count = 0;
    f.Target = nth;
    f.Persistent = persistent;
    f.Code = error_code;
}

void Fault_Set_Hook(Fault_Hook hook) { Hook = hook; }

void Files_Note_Key_Wait() { Wrote_Since_Wait = false; }

void Fault_Clear()
{
    for (auto& f : Faults) f = Fault_State{};
}
