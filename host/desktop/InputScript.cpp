#include "host/desktop/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// The time a scripted tap holds the finger down: long enough to be a touch, short enough
// that no hold gesture starts.
constexpr double kTapSeconds = 0.05;

// A number, or why the word is not one.
bool readNumber(std::istringstream& in, double& out, std::string* outOfRange = nullptr) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size()) return false;
    // Coordinates become floats: one beyond a float's range would turn into infinity there.
    if (!std::isfinite(out) || std::fabs(out) > std::numeric_limits<float>::max()) {
        if (outOfRange != nullptr) *outOfRange = word + " is out of range";
        return false;
    }
    return true;
}

// The UTF-8 byte-order mark some editors put at the start of a text file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ParsedScript parseInputScript(std::string_view text) {
    ParsedScript parsed;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            parsed.error = "script line " + std::to_string(number) + ": " + why;
            parsed.commands.clear();
        };
        ScriptCommand command;
        command.line = number;
        double a = 0, b = 0;
        if (verb == "wait") {
            if (!readNumber(in, a) || a < 0) return fail("wait needs SECONDS >= 0"), parsed;
            command.kind = ScriptCommand::Kind::Wait;
            command.seconds = a;
        } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            std::string range;
            if (!readNumber(in, a, &range) || !readNumber(in, b, &range))
                return fail(range.empty() ? verb + " needs X Y in design units"
                                          : verb + ": " + range),
                       parsed;
            command.x = static_cast<float>(a);
            command.y = static_cast<float>(b);
            if (verb == "tap") {
                command.kind = ScriptCommand::Kind::Down;
                parsed.commands.push_back(command);
                ScriptCommand hold;
                hold.kind = ScriptCommand::Kind::Wait;
                hold.seconds = kTapSeconds;
                hold.line = number;
                parsed.commands.push_back(hold);
                command.kind = ScriptCommand::Kind::Up;
            } else {
                command.kind = verb == "down"   ? ScriptCommand::Kind::Down
                               : verb == "move" ? ScriptCommand::Kind::Move
                                                : ScriptCommand::Kind::Up;
            }
        } else if (verb == "background") {
            command.kind = ScriptCommand::Kind::Background;
        } else if (verb == "foreground") {
            command.kind = ScriptCommand::Kind::Foreground;
        } else if (verb == "shot") {
            if (!(in >> command.path)) return fail("shot needs FILE.png"), parsed;
            command.kind = ScriptCommand::Kind::Shot;
        } else if (verb == "quit") {
            command.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + verb + "'"), parsed;
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "' after " + verb), parsed;
        parsed.commands.push_back(command);
    }
    return parsed;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptCommand> commands) {
    double at = 0.0;
    for (ScriptCommand& command : commands) {
        if (command.kind == ScriptCommand::Kind::Wait) {
            at += command.seconds;
            continue;
        }
        commands_.push_back(std::move(command));
        due_at_.push_back(at);
    }
    total_seconds_ = at;
}

std::vector<ScriptCommand> InputScriptPlayer::due(double elapsedSeconds) {
    // Half a microsecond of slack: a wait of 0.05 s must end on the third frame of 1/60 s,
    // not slip to the fourth because 3 × (1/60) is a hair under 0.05 in floating point.
    constexpr double kSlack = 5e-7;
    std::vector<ScriptCommand> out;
    while (next_ < commands_.size() && due_at_[next_] <= elapsedSeconds + kSlack)
        out.push_back(commands_[next_++]);
    return out;
}
