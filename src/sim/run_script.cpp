// Reads a script line by line and plays it through one headless session.
#include "sim/run_script.h"

#include <cstdlib>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "core/shell/command_table.h"
#include "sim/session.h"
#include "sim/trace_json.h"

namespace orbillo::sim {
namespace {

// Feeds a script to one game. Lines with random numbers, replies or the folder only prepare input
// and print nothing, while an event line runs one action of the game and prints the state and log
// it leaves. Numbers and replies must therefore stand before the event that uses them, and init
// before the other events. A SimError thrown inside an event reaches the reading loop, which ends
// the run with status 3 and no trace line for that event.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        // For the last word blank is npos, and the huge length makes substr take the rest. Two
        // blanks in a row, or one at the end, give an empty word, so "init " counts as two words
        // and is refused.
        words.push_back(line.substr(start, blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// A value of the random queue: digits, an optional fraction and exponent, no sign, and
// below 1 once rounded to single precision.
std::optional<float> ParseUniform(const std::string& word) {
    static const std::regex kNumber(R"(([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    if (!std::regex_match(word, kNumber)) return std::nullopt;
    const float u = std::strtof(word.c_str(), nullptr);
    // Tested after rounding: 0.99999999 becomes 1.0f and is refused, and so is a number too large
    // for a float, which reads as infinity.
    if (!(u < 1.0f)) return std::nullopt;
    return u;
}

std::optional<int> ParseSquare(const std::string& word) {
    // Two digits at most keep stoi within range. 08 is read as 8, and 81 fails the limit below.
    if (word.empty() || word.size() > 2) return std::nullopt;
    for (const char ch : word) {
        if (ch < '0' || ch > '9') return std::nullopt;
    }
    const int i = std::stoi(word);
    if (i > 80) return std::nullopt;
    return i;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

class Runner {
public:
    Runner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
        // At the draw itself, before the event can write a file on a number it never had.
        random_.OnOverdraw([] { throw SimError("random numbers exhausted"); });
    }

    int Run(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber_;
            // A binary stream leaves the "\r" of a "\r\n" line end in place, where it would become
            // part of a reply or an event word.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (IsBlank(line) || line[0] == '#') continue;
            std::optional<int> status;
            try {
                status = Handle(line);
            } catch (const SimError& e) {
                return Fail(e.what());
            }
            if (status) return *status;
        }
        out_.flush();
        return 0;
    }

private:
    // Returns a status when the run ends with this line.
    std::optional<int> Handle(const std::string& line) {
        // Matched on the whole line before it is split, so a name keeps its blanks: "answer Ann
        // Lee" queues "Ann Lee", while "answer" alone queues an accepted dialog with an empty
        // name. The test of line[6] lets a longer word such as "answers" fall through.
        if (line.rfind("answer", 0) == 0 && (line.size() == 6 || line[6] == ' ')) {
            session_.windows.Queue({true, line.size() > 7 ? line.substr(7) : std::string()});
            return std::nullopt;
        }
        if (line.rfind("folder ", 0) == 0 && line.size() > 7) {
            folder_ = line.substr(7);
            session_.game.WinnersPath = folder_ + "/Winn";
            return std::nullopt;
        }
        const std::vector<std::string> words = SplitWords(line);
        const std::string& verb = words[0];
        if (verb == "rnd" && words.size() > 1) {
            // Every word is parsed before the first is queued, so a line with one bad number adds
            // nothing.
            std::vector<float> values;
            for (std::size_t i = 1; i < words.size(); ++i) {
                const auto u = ParseUniform(words[i]);
                if (!u) return NotUnderstood();
                values.push_back(*u);
            }
            for (const float u : values) random_.Append(u);
            return std::nullopt;
        }
        if (verb == "cancel" && words.size() == 1) {
            session_.windows.Queue({false, {}});
            return std::nullopt;
        }
        return Event(line, words);
    }

    std::optional<int> Event(const std::string& line, const std::vector<std::string>& words) {
        const std::string& verb = words[0];
        std::optional<int> square;
        if (verb == "click" && words.size() == 2) {
            square = ParseSquare(words[1]);
            if (!square) return NotUnderstood();
        } else if (words.size() != 1 || !IsEventWord(verb)) {
            return NotUnderstood();
        }
        if (verb == "init") {
            if (started_) return Fail(Where() + "init comes only once");
            started_ = true;
        } else if (!started_) {
            return Fail(Where() + "init must come first");
        }
        ModGame& game = session_.game;
        // Emptied for each event, so that its trace line holds the calls of that event alone.
        session_.log.clear();
        bool closed = false;
        if (verb == "init") {
            game.InitGame();
        } else if (verb == "click") {
            game.SquareClick(*square);
        } else if (verb == "tick") {
            // The game switches this flag through the view, so a tick is accepted only while the
            // game itself has the timer on.
            if (!session_.view.jump) return Fail("bounce timer is off");
            game.JumpTick();
        } else if (const CommandRow* command = Played(verb)) {
            (game.*command->rule)();
        } else if (verb == "close") {
            // QueryUnload can refuse the close; then Unload is not run and the script goes on. The
            // trace line is printed in both cases, and after a close that went ahead the remaining
            // lines are not read.
            closed = game.QueryUnload();
            if (closed) game.Unload();
        }
        out_ << TraceLine(line, session_) << '\n';
        if (closed) {
            out_.flush();
            return 0;
        }
        return std::nullopt;
    }

    // The command a script's word plays: a command of the game's rules that has a word.
    static const CommandRow* Played(const std::string& w) {
        // Rows without a rule or a word are passed over, so the pointer called in Event is never
        // null.
        for (const CommandRow& row : kCommands) {
            if (row.rule && !row.traceName.empty() && w == row.traceName) return &row;
        }
        return nullptr;
    }

    // "click" is left out because it needs a square: standing alone it is not understood.
    static bool IsEventWord(const std::string& w) {
        for (const char* e : {"init", "tick", "close"}) {
            if (w == e) return true;
        }
        return Played(w) != nullptr;
    }

    std::string Where() const { return "line " + std::to_string(lineNumber_) + ": "; }

    int NotUnderstood() { return Fail(Where() + "cannot be understood"); }

    int Fail(const std::string& message) {
        // Flushed first, so the trace lines already made come out before the reason.
        out_.flush();
        err_ << message << '\n';
        return 3;
    }

    std::ostream& out_;
    std::ostream& err_;
    // Must stay declared before session_, which takes a reference to it as it is built and is
    // destroyed before it.
    ScriptedRandom random_;
    Session session_{random_};
    std::string folder_;
    int lineNumber_ = 0;
    bool started_ = false;
};

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err) {
    // The session holds an 81 x 81 matrix; keep it off the stack.
    auto runner = std::make_unique<Runner>(out, err);
    return runner->Run(in);
}

}  // namespace orbillo::sim
