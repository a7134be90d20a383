// Writes the trace line of an event.
#include "sim/trace_json.h"

#include <cstdio>

#include "core/shell/command_table.h"
#include "core/winners/cp1251.h"

namespace orbillo::sim {
namespace {

// Builds one JSON object on a single line by appending the session's state in a fixed order of
// keys, which keeps traces comparable byte for byte. Free text such as names, captions and log
// entries goes through JsonString, while numbers and booleans are written bare. The session is
// only read, so clearing the log between events is left to the caller.
const char* Bool(bool b) { return b ? "true" : "false"; }

template <typename Container>
std::string IntArray(const Container& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out + "]";
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    // Text that is not valid UTF-8 still gives valid JSON: bad bytes become U+FFFD.
    for (const char32_t cp : DecodeUtf8(text)) {
        if (cp == '"') {
            out += "\\\"";
        } else if (cp == '\\') {
            out += "\\\\";
        } else if (cp < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
            out += buf;
        } else {
            out += EncodeUtf8(cp);
        }
    }
    return out + "\"";
}

std::string TraceLine(const std::string& event, const Session& s) {
    const ModGame& g = s.game;
    const RecordingBoardView& v = s.view;
    std::string out;
    out.reserve(2048);
    out += "{\"event\":" + JsonString(event);
    out += ",\"board\":" + IntArray(v.squares);
    out += ",\"next\":" + IntArray(v.next);
    out += ",\"free\":" + std::to_string(g.FreeSlots);
    out += ",\"score\":" + std::to_string(g.GameScore);
    out += ",\"label\":{\"visible\":";
    out += Bool(v.scoreVisible);
    out += ",\"text\":" + JsonString(v.scoreText);
    out += ",\"color\":" + std::to_string(v.scoreColor) + "}";
    out += ",\"caption\":" + JsonString(v.caption);
    out += ",\"marks\":{";
    // Rows without an option are skipped, so the row's index cannot tell whether a comma is due.
    bool first = true;
    for (const CommandRow& row : kCommands) {
        if (!row.option) continue;
        if (!first) out += ',';
        first = false;
        out += "\"" + std::string(row.traceName) + "\":";
        out += Bool(v.Mark(*row.option));
    }
    out += "}";
    out += ",\"selected\":";
    out += Bool(g.BallSelected);
    out += ",\"square\":" + std::to_string(g.SelectedSquare);
    out += ",\"jump\":";
    out += Bool(v.jump);
    out += ",\"list\":[";
    for (int i = 0; i < kWinnerRows; ++i) {
        if (i) out += ',';
        // The stored list and the label texts are both written because they can differ:
        // NameDialogOk fills the labels of a row before PlaceWinner stores its score.
        out += "{\"name\":" + JsonString(g.Winners.WinnerNames[i]);
        out += ",\"score\":" + std::to_string(g.Winners.WinnerScores[i]);
        out += ",\"nameText\":" + JsonString(g.Liders[i].caption);
        out += ",\"scoreText\":" + JsonString(g.Num[i].caption);
        out += ",\"red\":";
        out += Bool(g.Liders[i].red);
        out += "}";
    }
    out += "],\"log\":[";
    for (std::size_t i = 0; i < s.log.size(); ++i) {
        if (i) out += ',';
        out += JsonString(s.log[i]);
    }
    return out + "]}";
}

}  // namespace orbillo::sim
