/*
 * Turns the argument list into a checked set of host options, a request for help or an error text
 * for the user. The parser goes through the list once from left to right, and an option with
 * values moves the index past them. Settings gather in a local object that is handed over only
 * after the whole list has passed, so a caller never receives a half-filled set. Number texts
 * share one reader, which tells malformed from too large so that the message can differ.
 */
#include "host/desktop/HostOptions.h"

#include <charconv>
#include <limits>

namespace {

// Whole numbers only. A number that does not fit an int is out of range: it is refused, never
// cut to 32 bits (4294967297 would otherwise open level 1).
enum class Number { Ok, NotANumber, OutOfRange };

// Writes `out` only on Ok. A leading minus is read, a plus or a space is not, so "-5" comes back
// as Ok and each caller must check its own lower bound.
Number parseNumber(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars moves past all the digits even when they overflow, so a number of thirty digits
    // goes on to the range check, while "12a" stops at the 'a' and is refused here.
    if (ptr != end || text.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return Number::NotANumber;
    // On overflow from_chars leaves `value` at 0, which would pass both comparisons; the error
    // code has to be tested as well.
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return Number::OutOfRange;
    out = static_cast<long>(value);
    return Number::Ok;
}

std::string outOfRange(const std::string& option, const std::string& text) {
    return option + ": " + text + " is out of range";
}

}  // namespace

// A string literal, so nobody frees it. An option added to the parser needs its line here too.
const char* hostUsage() {
    return "usage: tangloom [options]\n"
           "  --headless           no window and no sound card\n"
           "  --fast               drive the clock, 1/60 s per frame, no waiting\n"
           "  --frames N           quit after N frames\n"
           "  --script FILE        feed input from FILE (wait/down/move/up/tap/background/\n"
           "                       foreground/shot/quit, one command a line)\n"
           "  --log                print one 'event ...' line per game event\n"
           "  --save-dir DIR       keep the player's progress in DIR\n"
           "  --assets DIR         read the runtime assets from DIR\n"
           "  --lang en|zh         choose the language\n"
           "  --size WxH           initial window size in pixels (default 540x960)\n"
           "  --insets T,B[,L,R]   window pixels a notch or home indicator keeps at the top,\n"
           "                       bottom, left and right (default 0)\n"
           "  --level MODE N       open the board on level N of MODE (1 normal, 2 copy, 3 double)\n"
           "  --autoplay           let the board play itself by its hints\n"
           "  --shots DIR          with --autoplay, write a screenshot per solved level\n"
           "  --host-answers LIST  how the stand-in phone answers, e.g. video=skip,share=never\n"
           "  --demo               run the engine demo scene\n";
}

// Exactly one outcome is set: help, an error or the options. The first bad argument ends the
// parse; when an option is repeated, the last value stands.
HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult result;
    HostOptions options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take values read them here; a missing value is an error, not a crash.
        auto value = [&]() -> const std::string* {
            // `arg` stays bound to the option's own element when `i` moves on, so messages still
            // name the option, not its value.
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            result.show_help = true;
            return result;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--log") {
            options.log_events = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            long n = 0;
            // A missing value counts as NotANumber, so `*v` in the out-of-range message is never
            // reached with a null `v`.
            const Number read = v ? parseNumber(*v, n) : Number::NotANumber;
            if (read == Number::OutOfRange) return fail(outOfRange(arg, *v));
            if (read != Number::Ok || n < 0) return fail("--frames needs a whole number >= 0");
            options.frames = n;
        } else if (arg == "--script" || arg == "--save-dir" || arg == "--assets" ||
                   arg == "--shots" || arg == "--host-answers") {
            const std::string* v = value();
            // Empty is refused because an empty field already means "not given" in HostOptions.
            if (!v || v->empty()) return fail(arg + " needs a value");
            if (arg == "--script") options.script_path = *v;
            if (arg == "--save-dir") options.save_dir = *v;
            if (arg == "--assets") options.assets_dir = *v;
            if (arg == "--shots") options.shots_dir = *v;
            if (arg == "--host-answers") options.host_answers = *v;
        } else if (arg == "--lang") {
            const std::string* v = value();
            if (!v || (*v != "en" && *v != "zh")) return fail("--lang takes en or zh");
            options.language = *v;
        } else if (arg == "--size") {
            const std::string* v = value();
            // Splits at the first 'x': "540x960x2" leaves "960x2" as the height, which is not a
            // number.
            const size_t x = v ? v->find('x') : std::string::npos;
            long w = 0, h = 0;
            if (x == std::string::npos)
                return fail("--size takes WIDTHxHEIGHT in pixels, e.g. 540x960");
            const std::string width = v->substr(0, x), height = v->substr(x + 1);
            const Number readW = parseNumber(width, w), readH = parseNumber(height, h);
            if (readW == Number::OutOfRange) return fail(outOfRange(arg, width));
            if (readH == Number::OutOfRange) return fail(outOfRange(arg, height));
            if (readW != Number::Ok || readH != Number::Ok || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                return fail("--size takes WIDTHxHEIGHT in pixels, e.g. 540x960");
            options.window_width = static_cast<int>(w);
            options.window_height = static_cast<int>(h);
        } else if (arg == "--insets") {
            const auto usage = "--insets takes TOP,BOTTOM or TOP,BOTTOM,LEFT,RIGHT in pixels";
            const std::string* v = value();
            if (!v) return fail(usage);
            std::vector<std::string> parts;
            for (size_t from = 0;;) {
                const size_t comma = v->find(',', from);
                // For the last part `comma` is npos, and substr cuts the huge length to what
                // remains. "40,20," yields a third, empty part and is refused by the count below.
                parts.push_back(v->substr(from, comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            if (parts.size() != 2 && parts.size() != 4) return fail(usage);
            // In the order of the command line; with two parts, left and right are not touched.
            int* fields[4] = {&options.inset_top, &options.inset_bottom, &options.inset_left,
                              &options.inset_right};
            for (size_t k = 0; k < parts.size(); ++k) {
                long n = 0;
                const Number read = parseNumber(parts[k], n);
                if (read == Number::OutOfRange) return fail(outOfRange(arg, parts[k]));
                if (read != Number::Ok || n < 0 || n > 4096) return fail(usage);
                *fields[k] = static_cast<int>(n);
            }
        } else if (arg == "--level") {
            long mode = 0, number = 0;
            const auto usage = "--level takes MODE (1, 2 or 3) and a level number >= 1";
            // Both values must exist before they are read by index; `i` itself moves only once
            // they are accepted.
            if (i + 2 >= args.size()) return fail(usage);
            const Number readMode = parseNumber(args[i + 1], mode);
            const Number readNumber = parseNumber(args[i + 2], number);
            if (readMode == Number::OutOfRange) return fail(outOfRange(arg, args[i + 1]));
            if (readNumber == Number::OutOfRange) return fail(outOfRange(arg, args[i + 2]));
            // Mode starts at 1, which keeps 0 free to mean that no level was asked for.
            if (readMode != Number::Ok || readNumber != Number::Ok || mode < 1 || mode > 3 ||
                number < 1)
                return fail(usage);
            options.level_mode = static_cast<int>(mode);
            options.level_number = static_cast<int>(number);
            i += 2;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Checked after the loop, so --shots may come before --autoplay.
    if (!options.shots_dir.empty() && !options.autoplay)
        return fail("--shots goes with --autoplay");
    result.options = options;
    return result;
}
