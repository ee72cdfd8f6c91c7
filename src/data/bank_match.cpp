// Deciding each statement line's status: seen, matched, new or review.
#include "data/bank_match.h"

#include <algorithm>
#include <cmath>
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

void Add_Payee(Payee_Index& index, std::unordered_map<std::string, int>& by_key, const std::string& name,
               const std::string& account, long record)
{
    if (name.empty() || name == Deleted_Record_Name) return;
    std::vector<std::string> words = Payee_Words(name);
    std::string key = Join(words);
    if (key.size() < 2) return;
    auto [it, added] = by_key.try_emplace(key, static_cast<int>(index.Payees.size()));
    if (added) {
        Known_Payee payee{name, key, {}, {}, -1, ""};
        size_t at = 0;
        for (const std::string& w : words) payee.Word_Ends.push_back(at += w.size());
        index.Payees.push_back(payee);
        index.By_Start[Start_Of(key)].push_back(it->second);
    }
    Known_Payee& p = index.Payees[static_cast<size_t>(it->second)];
    if (!account.empty()) ++p.Accounts[account];
    p.Last = record;
    p.Last_Account = account;
    p.Name = name;   // the latest spelling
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

// Unlinked records by amount, for matching.
struct Record_Slot {
    long Record;
    int Day;
    std::string Cheque;
    std::string Name;
    std::string Account;
};
using Amount_Index = std::unordered_map<int64_t, std::vector<Record_Slot>>;

constexpr int Match_Days = 7;

// The unlinked record that stands for the line: the same cheque number where both have one, the
// date within Match_Days; of several, a cheque number agreeing first, then the nearest date.
int Find_Match(std::vector<Record_Slot>& slots, const std::unordered_set<long>& taken, const Statement_Line& line, int day)
{
    int best = -1;
    int best_rank = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const Record_Slot& s = slots[i];
        if (taken.count(s.Record)) continue;
        int gap = std::abs(s.Day - day);
        if (gap > Match_Days) continue;
        bool both = !line.Check.empty() && !s.Cheque.empty();
        if (both && line.Check != s.Cheque) continue;
        int rank = (both ? 0 : 100) + gap;
        if (best < 0 || rank < best_rank) {
            best = static_cast<int>(i);
            best_rank = rank;
        }
    }
    return best;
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
    Payee_Index index;
    std::unordered_map<std::string, int> by_key;
    for (size_t i = 0; i < expenses.size(); ++i)
        Add_Payee(index, by_key, expenses[i].PaidTo, expenses[i].Account, static_cast<long>(i));
    return index;
}

Payee_Index Receipt_Payees(const std::vector<ReceiptRec>& receipts)
{
    Payee_Index index;
    std::unordered_map<std::string, int> by_key;
    for (size_t i = 0; i < receipts.size(); ++i) Add_Payee(index, by_key, receipts[i].ReceivedFrom, "", static_cast<long>(i));
    return index;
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

bool Stored_Day(const std::string& stored, int& day)
{
    if (stored.size() != 6 || stored.find_first_not_of("0123456789") != std::string::npos) return false;
    int y = Expand_Year(std::stoi(stored.substr(0, 2)));
    int m = std::stoi(stored.substr(2, 2));
    int d = std::stoi(stored.substr(4, 2));
    if (!Real_Day(y, m, d)) return false;
    day = Statement_Day(y, m, d);
    return true;
}

std::vector<Line_Plan> Plan_Import(const Statement& statement, const std::vector<ExpenseRec>& expenses,
                                   const std::vector<ReceiptRec>& receipts, const Bank_State& state)
{
    std::unordered_set<std::string> seen(state.Seen.begin(), state.Seen.end());
    std::unordered_map<std::string, const Waiting_Line*> waiting;
    for (const Waiting_Line& w : state.Waiting) waiting[w.Identity] = &w;
    std::unordered_set<long> taken_expense, taken_receipt;
    for (const Bank_Link& l : state.Links) (l.Kind == Record_Kind::Expense ? taken_expense : taken_receipt).insert(l.Record);

    Amount_Index out_index, in_index;
    for (size_t i = 0; i < expenses.size(); ++i) {
        const ExpenseRec& e = expenses[i];
        int day;
        long rec = static_cast<long>(i);
        if (e.PaidTo == Deleted_Record_Name || taken_expense.count(rec) || !Stored_Day(e.Date, day)) continue;
        out_index[Cents_Of_Amount(e.Amount)].push_back({rec, day, Cheque_Of(e.CheckNo), e.PaidTo, e.Account});
    }
    for (size_t i = 0; i < receipts.size(); ++i) {
        const ReceiptRec& r = receipts[i];
        int day;
        long rec = static_cast<long>(i);
        if (r.ReceivedFrom == Deleted_Record_Name || taken_receipt.count(rec) || !Stored_Day(r.Date, day)) continue;
        in_index[Cents_Of_Amount(r.Amount)].push_back({rec, day, Cheque_Of(r.CheckNo), r.ReceivedFrom, ""});
    }
    Payee_Index out_payees = Expense_Payees(expenses);
    Payee_Index in_payees = Receipt_Payees(receipts);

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
        int day = Statement_Day(line.Year, line.Month, line.Day);
        Amount_Index& index = out ? out_index : in_index;
        auto slots = index.find(out ? -line.Cents : line.Cents);
        if (slots != index.end()) {
            std::unordered_set<long>& taken = out ? taken_expense : taken_receipt;
            int m = Find_Match(slots->second, taken, line, day);
            if (m >= 0) {
                const Record_Slot& s = slots->second[static_cast<size_t>(m)];
                taken.insert(s.Record);
                plan.Status = Line_Status::Matched;
                plan.Record = s.Record;
                plan.Name = s.Name;
                plan.Account = s.Account;
                plans.push_back(plan);
                continue;
            }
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
