// How well an import guesses, on a statement made here of payees with made-up names and the noise
// banks add (card and store numbers, cities, reference codes, truncated names, NAME*CODE joins,
// mixed case): of the lines from payees seen before, how many get the right name and the payee's
// most used account; of all lines, how many would be posted wrongly; of the lines from payees
// never seen, how many are kept for review. The figures are printed; the goals are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "data/bank_match.h"

namespace {
// A small generator of its own, so the statement is the same on every machine.
struct Lcg {
    uint64_t State;
    uint32_t Next()
    {
        State = State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(State >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

std::string Word(Lcg& g)
{
    static const char* const Onsets[] = {"b", "k", "d", "f", "g", "l", "m", "n", "p", "r", "s", "t", "v", "z",
                                         "br", "st", "tr", "gr", "pl", "ch", "sh", "th"};
    static const char* const Vowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "ee"};
    std::string w;
    int syllables = 2 + g.Below(2);
    for (int i = 0; i < syllables; ++i) w += std::string(Onsets[g.Below(22)]) + Vowels[g.Below(8)];
    if (g.Chance(40)) w += "n";
    return w;
}

std::string Name(Lcg& g)
{
    static const char* const Trades[] = {"Trading", "Supply", "Bakery", "Market", "Hardware", "Printing",
                                         "Garage", "Florist", "Cafe", "Electric", "Office", "Freight"};
    std::string name = Word(g);
    int form = g.Below(4);
    if (form == 1) name += " " + Word(g);
    if (form >= 2) name += std::string(" ") + Trades[g.Below(12)];
    if (form == 3 && g.Chance(50)) name += " Co";
    for (size_t i = 0; i < name.size(); ++i)
        if ((i == 0 || name[i - 1] == ' ') && name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
    return name;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Digits(Lcg& g, int n)
{
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + g.Below(10));
    return d;
}

std::string Code(Lcg& g, int n)
{
    static const char Chars[] = "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789";
    std::string c;
    for (int i = 0; i < n; ++i) c += Chars[g.Below(34)];
    if (c.find_first_of("0123456789") == std::string::npos) c[static_cast<size_t>(g.Below(n))] = '7';
    return c;
}

// The description a bank might print for a payment to name.
std::string Noisy(Lcg& g, const std::string& name)
{
    static const char* const Cities[] = {"SPRINGFIELD IL", "PORTLAND OR", "AUSTIN TX", "DENVER CO", "SALEM MA",
                                         "RENO NV", "TULSA OK", "BOISE ID"};
    std::string payee = g.Chance(60) ? Upper(name) : name;
    if (g.Chance(20)) {   // the bank's field is narrow
        size_t cut = 8 + static_cast<size_t>(g.Below(8));
        if (payee.size() > cut) payee = payee.substr(0, cut);
    }
    if (g.Chance(10)) {   // mixed case of the bank's own
        for (size_t i = 0; i < payee.size(); i += 2)
            if (payee[i] >= 'a' && payee[i] <= 'z') payee[i] = static_cast<char>(payee[i] - 'a' + 'A');
    }
    std::string d;
    switch (g.Below(5)) {
    case 0: d = "POS PURCHASE " + payee; break;
    case 1: d = "CHECKCARD " + Digits(g, 4) + " " + payee; break;
    case 2: d = "SQ *" + payee; break;
    case 3: d = payee; break;
    default: d = payee + "*" + Code(g, 6); break;
    }
    if (g.Chance(50)) d += " #" + Digits(g, 4);
    if (g.Chance(60)) d += std::string(" ") + Cities[g.Below(8)];
    if (g.Chance(30)) d += " " + Digits(g, 2) + "/" + Digits(g, 2);
    if (g.Chance(30)) d += " REF " + Code(g, 8);
    if (g.Chance(20)) d += " XXXX" + Digits(g, 4);
    return d;
}

TEST(Guess_Quality, StatementOfPayeesAndNoiseNotSeenBefore)
{
    Lcg g{20261225};
    // Earlier records: each payee with a few expenses, most to one account.
    struct Payee {
        std::string Name;
        std::string Main;
    };
    std::vector<Payee> seen, unseen;
    std::map<std::string, bool> taken;
    auto fresh = [&] {
        for (;;) {
            std::string n = Name(g);
            if (!taken[Upper(n)]) {
                taken[Upper(n)] = true;
                return n;
            }
        }
    };
    for (int i = 0; i < 120; ++i) seen.push_back({fresh(), std::to_string(10 + g.Below(80))});
    for (int i = 0; i < 120; ++i) unseen.push_back({fresh(), ""});
    // Some new payees share a first word with one seen before ("Korvani Bakery" beside "Korvani Trading").
    for (int i = 0; i < 120; i += 5) {
        std::string first = seen[static_cast<size_t>(i)].Name.substr(0, seen[static_cast<size_t>(i)].Name.find(' '));
        std::string n = first + " " + Name(g);
        if (!taken[Upper(n)]) unseen[static_cast<size_t>(i)].Name = n;
        taken[Upper(n)] = true;
    }
    std::vector<ExpenseRec> expenses;
    for (const Payee& p : seen) {
        int n = 2 + g.Below(6);
        for (int k = 0; k < n; ++k) {
            ExpenseRec e;
            e.Date = "99" + std::string(k < 9 ? "0" : "") + std::to_string(1 + k % 9) + "15";
            e.PaidTo = p.Name.substr(0, 25);
            e.Account = k == 0 || !g.Chance(25) ? p.Main : std::to_string(10 + g.Below(80));
            e.CheckNo = "0";
            e.Amount = Real48_From_Double(1.0 + g.Below(500));
            expenses.push_back(e);
        }
    }
    // The main account stays the most used.
    for (const Payee& p : seen) {
        for (int k = 0; k < 3; ++k) {
            ExpenseRec e;
            e.Date = "991201";
            e.PaidTo = p.Name.substr(0, 25);
            e.Account = p.Main;
            e.CheckNo = "0";
            e.Amount = Real48_From_Double(2.0);
            expenses.push_back(e);
        }
    }

    Statement s;
    std::vector<const Payee*> truth;
    for (int i = 0; i < 3000; ++i) {
        const Payee& p = g.Chance(70) ? seen[static_cast<size_t>(g.Below(120))] : unseen[static_cast<size_t>(g.Below(120))];
        Statement_Line l;
        l.Year = 2000;
        l.Month = 6;
        l.Day = 1 + g.Below(28);
        l.Cents = -(100 + g.Below(90000));
        l.Description = Noisy(g, p.Name);
        s.Lines.push_back(l);
        truth.push_back(&p);
    }
    Set_Identities(s.Lines);
    std::vector<Line_Plan> plans = Plan_Import(s, expenses, {}, {});

    int seen_lines = 0, seen_right = 0, unseen_lines = 0, unseen_review = 0, wrong = 0;
    for (size_t i = 0; i < plans.size(); ++i) {
        const Payee& p = *truth[i];
        bool known = !p.Main.empty();
        const Line_Plan& plan = plans[i];
        bool posted = plan.Status == Line_Status::New;
        bool right = posted && plan.Name == p.Name.substr(0, 25) && plan.Account == p.Main;
        if (known) {
            ++seen_lines;
            seen_right += right;
        } else {
            ++unseen_lines;
            unseen_review += plan.Status == Line_Status::Review;
        }
        if (posted && !right) {
            ++wrong;
            if (wrong <= 10) std::printf("  wrong: \"%s\" -> %s / %s\n", s.Lines[i].Description.c_str(), plan.Name.c_str(), plan.Account.c_str());
        }
    }
    double right_share = 100.0 * seen_right / seen_lines;
    double wrong_share = 100.0 * wrong / static_cast<double>(plans.size());
    double review_share = 100.0 * unseen_review / unseen_lines;
    std::printf("Guessing on %zu lines: payees seen before %.1f %% right (goal 90), posted wrongly %.2f %% of all "
                "(goal at most 2), payees never seen %.1f %% to review (goal 90)\n",
                plans.size(), right_share, wrong_share, review_share);
    EXPECT_GE(right_share, 90.0);
    EXPECT_LE(wrong_share, 2.0);
    EXPECT_GE(review_share, 90.0);
}
}  // namespace
