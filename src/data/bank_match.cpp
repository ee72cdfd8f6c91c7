// Deciding each statement line's status: seen, matched, new or review.
#include "data/bank_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "core/dates.h"
#include "platform/cp437.h"

namespace {
// Words a bank puts around the payee's name.
const char* const Bank_Words[] = {"POS",    "PURCHASE", "DEBIT",  "CREDIT", "CARD",  "CHECKCARD", "VISA",
                                  "ACH",    "SQ",       "TST",    "PP",     "SP",    "ONLINE",    "RECURRING",
                                  "PAYMENT","WWW",      "COM",    "INC",    "LLC",   "LTD",       "CORP",
                                  "AUTH",   "REF",      "TRANSFER","WITHDRAWAL","DEPOSIT","MOBILE", "PMT",
                                  "BILL",   "AUTOPAY",  "EFT",    "DBT",    "CRD",   "PURCH",     "DEBITCARD"};

bool Bank_Word(const std::string& w)
{
    for (const char* b : Bank_Words)
        if (w == b) return true;
    return w.size() >= 3 && w.find_first_not_of('X') == std::string::npos;   // a masked card number
}

std::string Join(const std::vector<std::string>& words)
{
    std::string key;
    for (const std::string& w : words) key += w;
    return key;
}

constexpr size_t Start_Letters = 4;
std::string Start_Of(const std::string& key) { return key.substr(0, std::min(key.size(), Start_Letters)); }

int64_t Cents_Of_Amount(Real48 amount) { return std::llround(Real48_To_Double(amount) * 100.0); }

std::string Cheque_Of(const std::string& check_no)
{
    size_t nz = check_no.find_first_not_of("0 ");
    if (nz == std::string::npos) return "";
    std::string c = check_no.substr(nz);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    return c;
}

// The account used most with a payee; of equals, the one used last.
std::string Most_Used(const Known_Payee& p)
{
    std::string best;
    int most = -1;
    bool best_last = false;
    for (const auto& [account, n] : p.Accounts) {
        bool last = account == p.Last_Account;
        if (n > most || (n == most && last && !best_last) || (n == most && last == best_last && account < best)) {
            best = account;
            most = n;
            best_last = last;
        }
    }
    return best;
}

// Unlinked records by amount, for matching: one small slot a record, sorted by amount (records
// of one amount in file order), the names kept once each in a pool.
struct Record_Slot {
    int64_t Cents;
    long Record;
    int Day;
    int Name;            // in the pool
    char Cheque[8];      // a record holds six characters at most
    char Account[4];
};
struct Amount_Index {
    std::vector<Record_Slot> Slots;
    std::vector<std::string> Names;
    std::unordered_map<std::string, int> Name_At;
};

void Add_Slot(Amount_Index& index, int64_t cents, long record, int day, const std::string& cheque,
              const std::string& name, const std::string& account)
{
    Record_Slot s{cents, record, day, 0, {}, {}};
    auto [it, added] = index.Name_At.try_emplace(name, static_cast<int>(index.Names.size()));
    if (added) index.Names.push_back(name);
    s.Name = it->second;
    std::snprintf(s.Cheque, sizeof s.Cheque, "%s", cheque.c_str());
    std::snprintf(s.Account, sizeof s.Account, "%s", account.c_str());
    index.Slots.push_back(s);
}

void Sort_Slots(Amount_Index& index)
{
    std::stable_sort(index.Slots.begin(), index.Slots.end(),
                     [](const Record_Slot& a, const Record_Slot& b) { return a.Cents < b.Cents; });
}

constexpr int Match_Days = 7;

// The unlinked record of the amount that stands for the line: the same cheque number where both
// have one, the date within Match_Days; of several, a cheque number agreeing first, then the
// nearest date, then the first in the file. Null when none does.
const Record_Slot* Find_Match(const Amount_Index& index, int64_t cents, const std::unordered_set<long>& taken,
                              const Statement_Line& line, int day)
{
    auto lower = std::lower_bound(index.Slots.begin(), index.Slots.end(), cents,
                                  [](const Record_Slot& s, int64_t c) { return s.Cents < c; });
    const Record_Slot* best = nullptr;
    int best_rank = 0;
    for (auto it = lower; it != index.Slots.end() && it->Cents == cents; ++it) {
        const Record_Slot& s = *it;
        if (taken.count(s.Record)) continue;
        int gap = std::abs(s.Day - day);
        if (gap > Match_Days) continue;
        bool both = !line.Check.empty() && s.Cheque[0] != 0;
        if (both && line.Check != s.Cheque) continue;
        int rank = (both ? 0 : 100) + gap;
        if (!best || rank < best_rank) {
            best = &s;
            best_rank = rank;
        }
    }
    return best;
}

// The payee index built a record at a time; a name met before is not taken apart again.
struct Payee_Builder {
    Payee_Index Index;
    std::unordered_map<std::string, int> By_Key;
    std::unordered_map<std::string, int> By_Name;   // name -> payee, -1: a name that is no payee
};

void Add_Payee(Payee_Builder& b, const std::string& name, const std::string& account, long record)
{
    if (name.empty() || name == Deleted_Record_Name) return;
    auto [named, first] = b.By_Name.try_emplace(name, -1);
    if (first) {
        std::vector<std::string> words = Payee_Words(name);
        std::string key = Join(words);
        if (key.size() < 2) return;
        auto [it, added] = b.By_Key.try_emplace(key, static_cast<int>(b.Index.Payees.size()));
        if (added) {
            Known_Payee payee{name, key, {}, {}, -1, ""};
            size_t at = 0;
            for (const std::string& w : words) payee.Word_Ends.push_back(at += w.size());
            b.Index.Payees.push_back(payee);
            b.Index.By_Start[Start_Of(key)].push_back(it->second);
        }
        named->second = it->second;
    }
    if (named->second < 0) return;
    Known_Payee& p = b.Index.Payees[static_cast<size_t>(named->second)];
    if (!account.empty()) ++p.Accounts[account];
    p.Last = record;
    p.Last_Account = account;
    p.Name = name;   // the latest spelling
}
}  // namespace

std::vector<std::string> Payee_Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    auto end_word = [&] {
        bool digits = word.find_first_of("0123456789") != std::string::npos;
        if (!word.empty() && !digits && !Bank_Word(word)) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '\'') continue;   // JOE'S is JOES
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) word += c;
        else end_word();
    }
    end_word();
    return words;
}

Payee_Index Expense_Payees(const std::vector<ExpenseRec>& expenses)
{
    Payee_Builder b;
    for (size_t i = 0; i < expenses.size(); ++i) Add_Payee(b, expenses[i].PaidTo, expenses[i].Account, static_cast<long>(i));
    return std::move(b.Index);
}

Payee_Index Receipt_Payees(const std::vector<ReceiptRec>& receipts)
{
    Payee_Builder b;
    for (size_t i = 0; i < receipts.size(); ++i) Add_Payee(b, receipts[i].ReceivedFrom, "", static_cast<long>(i));
    return std::move(b.Index);
}

Payee_Guess Guess_Payee(const Payee_Index& index, const std::string& description, bool want_account)
{
    Payee_Guess guess;
    std::vector<std::string> words = Payee_Words(description);
    std::string key = Join(words);
    if (key.size() < 2) return guess;
    std::unordered_set<size_t> bounds;
    size_t at = 0;
    for (const std::string& w : words) bounds.insert(at += w.size());
    auto found = index.By_Start.find(Start_Of(key));
    if (found == index.By_Start.end()) return guess;

    // Each candidate by how much of it the description holds: all of it, ending where a word of
    // the description ends; or a truncated name, at least 60 % of it, cut where a word ends.
    int best = -1, best_len = 0, second_len = 0;
    bool best_full = false, second_full = false;
    for (int p : found->second) {
        const std::string& name_key = index.Payees[static_cast<size_t>(p)].Key;
        size_t lcp = 0;
        while (lcp < name_key.size() && lcp < key.size() && name_key[lcp] == key[lcp]) ++lcp;
        if (!bounds.count(lcp)) continue;
        bool full = lcp == name_key.size();
        if (!full) {
            if (lcp < 4 || lcp * 10 < name_key.size() * 6) continue;
            // A name cut short is cut inside one of its words, or the description ends there:
            // "KORVANI BAKERY" is not "Korvani Trading" cut after its first word.
            const std::vector<size_t>& ends = index.Payees[static_cast<size_t>(p)].Word_Ends;
            bool inside_word = std::find(ends.begin(), ends.end(), lcp) == ends.end();
            if (!inside_word && lcp != key.size()) continue;
        }
        int len = static_cast<int>(lcp);
        if (len > best_len || (len == best_len && full && !best_full)) {
            second_len = best_len;
            second_full = best_full;
            best = p;
            best_len = len;
            best_full = full;
        } else if (len > second_len || (len == second_len && full && !second_full)) {
            second_len = len;
            second_full = full;
        }
    }
    if (best < 0) return guess;
    const Known_Payee& p = index.Payees[static_cast<size_t>(best)];
    guess.Name = p.Name;
    if (want_account) guess.Account = Most_Used(p);
    bool tie = second_len == best_len && second_full == best_full;
    guess.Sure = !tie && (!want_account || !guess.Account.empty());
    return guess;
}

std::vector<Line_Plan> Plan_Import(const Statement& statement, const std::vector<ExpenseRec>& expenses,
                                   const std::vector<ReceiptRec>& receipts, const Bank_State& state)
{
    Import_Records records{[&](const Expense_Visit& visit) {
                               for (size_t i = 0; i < expenses.size(); ++i) visit(static_cast<long>(i), expenses[i]);
                           },
                           [&](const Receipt_Visit& visit) {
                               for (size_t i = 0; i < receipts.size(); ++i) visit(static_cast<long>(i), receipts[i]);
                           }};
    return Plan_Import(statement, records, state);
}

std::vector<Line_Plan> Plan_Import(const Statement& statement, const Import_Records& records, const Bank_State& state)
{
    std::unordered_set<std::string> seen(state.Seen.begin(), state.Seen.end());
    std::unordered_map<std::string, const Waiting_Line*> waiting;
    for (const Waiting_Line& w : state.Waiting) waiting[w.Identity] = &w;
    std::unordered_set<long> taken_expense, taken_receipt;
    for (const Bank_Link& l : state.Links) (l.Kind == Record_Kind::Expense ? taken_expense : taken_receipt).insert(l.Record);

    // One pass over each file gives both the amounts to match and the names to guess from.
    Amount_Index out_index, in_index;
    Payee_Builder out_builder, in_builder;
    records.Each_Expense([&](long rec, const ExpenseRec& e) {
        Add_Payee(out_builder, e.PaidTo, e.Account, rec);
        int day;
        if (e.PaidTo == Deleted_Record_Name || taken_expense.count(rec) || !Stored_Day_Count(e.Date, day)) return;
        Add_Slot(out_index, Cents_Of_Amount(e.Amount), rec, day, Cheque_Of(e.CheckNo), e.PaidTo, e.Account);
    });
    records.Each_Receipt([&](long rec, const ReceiptRec& r) {
        Add_Payee(in_builder, r.ReceivedFrom, "", rec);
        int day;
        if (r.ReceivedFrom == Deleted_Record_Name || taken_receipt.count(rec) || !Stored_Day_Count(r.Date, day)) return;
        Add_Slot(in_index, Cents_Of_Amount(r.Amount), rec, day, Cheque_Of(r.CheckNo), r.ReceivedFrom, "");
    });
    Sort_Slots(out_index);
    Sort_Slots(in_index);
    const Payee_Index& out_payees = out_builder.Index;
    const Payee_Index& in_payees = in_builder.Index;

    std::vector<Line_Plan> plans;
    plans.reserve(statement.Lines.size());
    for (const Statement_Line& line : statement.Lines) {
        Line_Plan plan;
        bool out = line.Cents < 0;
        plan.Kind = out ? Record_Kind::Expense : Record_Kind::Receipt;
        if (seen.count(line.Identity)) {
            plan.Status = Line_Status::Seen;
            plans.push_back(plan);
            continue;
        }
        if (auto w = waiting.find(line.Identity); w != waiting.end()) {
            plan.Status = Line_Status::Review;
            plan.Waiting_Already = true;
            plan.Name = w->second->Name;
            plan.Account = w->second->Account;
            plans.push_back(plan);
            continue;
        }
        int day = Day_Count(line.Year, line.Month, line.Day);
        const Amount_Index& index = out ? out_index : in_index;
        std::unordered_set<long>& taken = out ? taken_expense : taken_receipt;
        if (const Record_Slot* s = Find_Match(index, out ? -line.Cents : line.Cents, taken, line, day)) {
            taken.insert(s->Record);
            plan.Status = Line_Status::Matched;
            plan.Record = s->Record;
            plan.Name = index.Names[static_cast<size_t>(s->Name)];
            plan.Account = s->Account;
            plans.push_back(plan);
            continue;
        }

        // The rules first, then the earlier records.
        int r = Rule_For(statement.Rules, line.Description);
        const Statement_Rule* rule = r >= 0 ? &statement.Rules[static_cast<size_t>(r)] : nullptr;
        const Payee_Index& payees = out ? out_payees : in_payees;
        bool sure = false;
        if (rule && rule->Has_Party) {
            plan.Name = Cp437(rule->Name);   // the rules file is UTF-8, the records code page 437
            bool kind_agrees = (rule->Kind == Party_Kind::Supplier) == out;
            plan.Account = rule->Account;
            if (out && plan.Account.empty()) {
                // The account most used with the rule's name, when the books know the name.
                Payee_Guess g = Guess_Payee(payees, rule->Name, true);
                if (g.Sure && Join(Payee_Words(g.Name)) == Join(Payee_Words(rule->Name))) plan.Account = g.Account;
            }
            sure = kind_agrees && (!out || !plan.Account.empty());
        } else {
            Payee_Guess g = Guess_Payee(payees, line.Description, out);
            plan.Name = g.Name;
            plan.Account = g.Account;
            sure = g.Sure;
            if (rule && !rule->Account.empty() && out) plan.Account = rule->Account;
        }
        if (!out) plan.Account.clear();
        plan.Status = sure ? Line_Status::New : Line_Status::Review;
        plans.push_back(plan);
    }
    return plans;
}
