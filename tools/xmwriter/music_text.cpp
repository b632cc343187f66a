/*
 * Turns the music text into a Module in one pass. The text is cut into statements and each is
 * carried out at once, so an instrument must come before the tracks that play it, a track before
 * the patterns that use it, and a pattern before the order list. A track becomes a list of events,
 * each with a row and a lane counted inside the track, and a pattern later copies those events
 * into a grid of cells on the module's channels. Mistakes in the text leave through ParseError.
 */
#include "music_text.h"

#include "pitch.h"
#include "sample_recipes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace Music {
namespace {

constexpr size_t kMaxTitleChars = 20;  // the module name field
// An XM tick lasts 2.5 / bpm seconds, so a beat of four rows with six ticks each lasts 24 * 2.5 /
// bpm = 60 / bpm seconds. With another value the tempo statement would no longer mean beats per
// minute.
constexpr int kTicksPerRow = 6;
constexpr int kDefaultRows = 64;
constexpr int kDefaultDurationRows = 4;
// A soft hit gets this part of the full volume, cut to a whole number: 64 * 0.55 = 35.2 gives 35.
constexpr double kSoftHitShare = 0.55;
// Far more than any track can fit in a pattern; stops nested repeats from exploding.
constexpr size_t kMaxTrackTokens = 100000;
constexpr int kXmNoteOffsetFromMidi = 11;  // MIDI 60 (middle C) is XM note 49, C-4

struct Statement {
    int line = 0;
    std::vector<std::string> words;
};

[[noreturn]] void fail(int line, const std::string& message) {
    throw ParseError("line " + std::to_string(line) + ": " + message);
}

// A comment starts at a '#' that begins a word; the '#' of a sharp ("F#3") does not.
size_t commentStart(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // The cast matters because isspace is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return i;
    }
    return line.size();
}

std::vector<Statement> splitStatements(const std::string& text) {
    std::vector<Statement> statements;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the user's file.
        ++number;
        line.erase(commentStart(line));
        std::istringstream wordStream(line);
        std::vector<std::string> found;
        for (std::string w; wordStream >> w;) found.push_back(w);
        if (found.empty()) continue;
        // An indented line joins the statement above, even across blank or comment lines, since
        // those never get this far. Reading line[0] is valid because at least one word was found.
        // With no statement above, an indented line starts one itself.
        const bool continues = std::isspace(static_cast<unsigned char>(line[0])) && !statements.empty();
        if (continues) {
            auto& words = statements.back().words;
            words.insert(words.end(), found.begin(), found.end());
        } else {
            // The statement keeps the number of its first line, so an error in a continuation line
            // is reported there.
            statements.push_back({number, found});
        }
    }
    return statements;
}

int toInt(const std::string& text, int line, int low, int high, const std::string& what) {
    size_t used = 0;
    int value = 0;
    try {
        // stoi throws both for text without a leading number and for a number too large for int;
        // the two cases give the same message.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        fail(line, what + " must be a number, not '" + text + "'");
    }
    // stoi stops quietly at the first character it cannot use, so without this test "12x" would
    // pass as 12.
    if (used != text.size()) fail(line, what + " must be a number, not '" + text + "'");
    if (value < low || value > high) {
        fail(line, what + " must be between " + std::to_string(low) + " and " + std::to_string(high));
    }
    return value;
}

// Splits "key=value" words off a statement; the rest stay positional.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
};

Arguments splitArguments(const std::vector<std::string>& words, size_t first) {
    Arguments args;
    for (size_t i = first; i < words.size(); ++i) {
        // Only the first '=' splits the word. A key given twice keeps its last value, and the
        // order of the options in the text is lost because the map sorts them.
        const size_t eq = words[i].find('=');
        if (eq == std::string::npos) {
            args.positional.push_back(words[i]);
        } else {
            args.options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
    }
    return args;
}

// Expands ( ... )*N groups and drops bar lines.
std::vector<std::string> expandRepeats(const std::vector<std::string>& tokens, size_t& pos, int line, bool nested) {
    std::vector<std::string> out;
    while (pos < tokens.size()) {
        const std::string token = tokens[pos++];
        if (token == "|") continue;
        if (token == "(") {
            // The position is shared with the inner call, which returns right after reading its
            // ")*N". The closing token is therefore at pos - 1, and the outer loop goes on behind
            // it.
            std::vector<std::string> group = expandRepeats(tokens, pos, line, true);
            if (pos == 0 || tokens[pos - 1].rfind(")*", 0) != 0) fail(line, "'(' without ')*N'");
            const int times = toInt(tokens[pos - 1].substr(2), line, 1, 64, "repeat count");
            for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
            // Tested after each group at every depth. Three nested ")*64" around one note grow to
            // 64, then 4096, then 262144, and the last step fails here before any outer group can
            // multiply it again.
            if (out.size() > kMaxTrackTokens) fail(line, "repeats expand to too many notes");
            continue;
        }
        if (token.rfind(")*", 0) == 0) {
            if (!nested) fail(line, "')*N' without '('");
            // The closing token is left out of the result; the caller reads the count from it.
            return out;
        }
        out.push_back(token);
    }
    if (nested) fail(line, "'(' without ')*N'");
    return out;
}

struct TrackEvent {
    int row;
    int lane;  // index into the track's channels
    Xm::Cell cell;
};

struct Track {
    std::vector<int> channels;  // 0-based module channels
    std::vector<TrackEvent> events;
    // Rows taken up by all tokens, with holds and rests included. Each event's row is below this
    // value, because a token lasts at least one row.
    int length = 0;
};

// Holds the module being built and the names defined so far. The maps turn names into numbers or
// tracks, and defining an instrument, track or pattern name twice is an error.
class Compiler {
public:
    Xm::Module run(const std::string& text) {
        for (const Statement& s : splitStatements(text)) dispatch(s);
        if (m_module.orders.empty()) throw ParseError("no order list");
        // The module is moved out, so one Compiler object serves for one text.
        return std::move(m_module);
    }

private:
    Xm::Module m_module;
    // Applies to patterns that follow a rows statement; patterns built earlier keep their size.
    int m_defaultRows = kDefaultRows;
    // Instrument numbers count from 1, as in XM cells, where 0 means no instrument.
    std::map<std::string, int> m_instruments;
    std::map<std::string, Track> m_tracks;
    // Each track's notes as written (repeats expanded), for tracks that copy them.
    std::map<std::string, std::pair<bool, std::vector<std::string>>> m_trackTokens;
    // Pattern numbers count from 0, as the order list needs them, unlike the instrument numbers.
    std::map<std::string, int> m_patterns;

    void dispatch(const Statement& s) {
        // A statement is stored only when its line had a word, so words[0] exists.
        const std::string& keyword = s.words[0];
        if (keyword == "title") {
            std::string title;
            // The words are joined again with single spaces, so wider gaps in the text shrink to
            // one. The limit below counts bytes, not visible characters.
            for (size_t i = 1; i < s.words.size(); ++i) title += (i > 1 ? " " : "") + s.words[i];
            if (title.size() > kMaxTitleChars) fail(s.line, "title longer than 20 characters");
            m_module.name = title;
        } else if (keyword == "tempo") {
            needWords(s, 2);
            m_module.bpm = toInt(s.words[1], s.line, 32, 255, "tempo");
            m_module.speed = kTicksPerRow;
        } else if (keyword == "channels") {
            needWords(s, 2);
            m_module.channels = toInt(s.words[1], s.line, 2, Xm::kMaxChannels, "channels");
            if (m_module.channels % 2 != 0) fail(s.line, "channels must be even");
        } else if (keyword == "rows") {
            needWords(s, 2);
            m_defaultRows = toInt(s.words[1], s.line, 1, Xm::kMaxRows, "rows");
        } else if (keyword == "instrument") {
            addInstrument(s);
        } else if (keyword == "track" || keyword == "chords") {
            addTrack(s, keyword == "chords");
        } else if (keyword == "pattern") {
            addPattern(s);
        } else if (keyword == "order") {
            addOrders(s);
        } else {
            fail(s.line, "unknown statement '" + keyword + "'");
        }
    }

    static void needWords(const Statement& s, size_t count) {
        // The count includes the keyword itself: 3 means the keyword and two more words.
        if (s.words.size() < count) fail(s.line, "'" + s.words[0] + "' needs more words");
    }

    void addInstrument(const Statement& s) {
        needWords(s, 3);
        const std::string& name = s.words[1];
        if (m_instruments.count(name)) fail(s.line, "instrument '" + name + "' defined twice");
        const Arguments args = splitArguments(s.words, 3);
        if (!args.positional.empty()) fail(s.line, "unexpected '" + args.positional[0] + "'");
        static const char* const kEnvelopeKeys[] = {"attack", "decay", "sustain", "release"};
        InstrumentSettings settings;
        // This pass rejects unknown keys and reads volume and pan. Envelope keys are only
        // recognised here; their values are read below.
        for (const auto& [key, value] : args.options) {
            const bool envelopeKey = std::find(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys), key) != std::end(kEnvelopeKeys);
            if (key == "volume") settings.volume = toInt(value, s.line, 0, 64, key);
            else if (key == "pan") settings.panning = toInt(value, s.line, 0, 255, key);
            else if (!envelopeKey) fail(s.line, "unknown option '" + key + "'");
        }
        const bool customEnvelope = std::any_of(std::begin(kEnvelopeKeys), std::end(kEnvelopeKeys),
                                                [&](const char* k) { return args.options.count(k) > 0; });
        // One envelope key is enough to replace the recipe's whole envelope. The keys left out
        // take the defaults of EnvelopeShape, not the recipe's values, so release=40 on a pad also
        // gives up the pad's own attack, decay and sustain.
        if (customEnvelope) {
            EnvelopeShape shape;
            const auto option = [&](const char* key, int fallback, int high) {
                const auto it = args.options.find(key);
                return it == args.options.end() ? fallback : toInt(it->second, s.line, 0, high, key);
            };
            shape.attackTicks = option("attack", shape.attackTicks, 200);
            shape.decayTicks = option("decay", shape.decayTicks, 200);
            shape.sustainLevel = option("sustain", shape.sustainLevel, 64);
            shape.releaseTicks = option("release", shape.releaseTicks, 200);
            settings.envelope = shape;
        }
        auto instrument = makeInstrument(s.words[2], name, settings);
        if (!instrument) fail(s.line, "unknown recipe '" + s.words[2] + "'");
        m_module.instruments.push_back(std::move(*instrument));
        // Taken after the push, so the first instrument gets number 1.
        m_instruments[name] = static_cast<int>(m_module.instruments.size());
    }

    std::vector<int> parseChannels(const std::string& list, int line) const {
        std::vector<int> channels;
        std::istringstream parts(list);
        for (std::string part; std::getline(parts, part, ',');) {
            // Channels are written from 1 and stored from 0: "3,4" gives {2, 3}. The upper limit
            // is the channel count set so far, so a channels statement has to come before tracks
            // that need the higher channels. An empty entry, as in "1,,2", fails as not a number.
            channels.push_back(toInt(part, line, 1, m_module.channels, "channel") - 1);
        }
        // A track without channels would have no lane to put a note on.
        if (channels.empty()) fail(line, "a track needs channels=");
        return channels;
    }

    // What the token methods carry from one token to the next while a track is being read. The
    // options are filled in first and then stay fixed; the row, the duration and the sounding
    // pitches change as tokens are played.
    struct TrackContext {
        int line = 0;
        int instrument = 0;
        int volume = -1;        // -1: the sample's own
        int sampleVolume = 64;  // the instrument's own volume, which soft hits scale
        int pan = -1;           // -1: the instrument's own
        int gridNote = 60;
        int lowest = 60;
        std::string figure;
        bool legato = false;           // block chords keep common tones sounding
        std::vector<int> soundingPitch;  // per lane, -1 when silent
        Track track;
        int transpose = 0;  // semitones added to every pitch
        int row = 0;
        // The last length written stays in force: in "C4:8 D4", D4 also lasts 8 rows.
        int duration = kDefaultDurationRows;
    };

    void addTrack(const Statement& s, bool chordTrack) {
        needWords(s, 3);
        const std::string& name = s.words[1];
        if (m_tracks.count(name)) fail(s.line, "track '" + name + "' defined twice");
        const auto instrument = m_instruments.find(s.words[2]);
        if (instrument == m_instruments.end()) fail(s.line, "unknown instrument '" + s.words[2] + "'");
        const Arguments args = splitArguments(s.words, 3);
        TrackContext ctx;
        ctx.line = s.line;
        ctx.instrument = instrument->second;
        // Instrument numbers start at 1, hence the - 1 for the vector index.
        ctx.sampleVolume = m_module.instruments[static_cast<size_t>(instrument->second - 1)].sample.volume;
        ctx.track.channels = parseChannels(args.options.count("channels") ? args.options.at("channels") : "", s.line);
        ctx.soundingPitch.assign(ctx.track.channels.size(), -1);
        // All options are read before the first token is played, so their place among the notes
        // makes no difference.
        for (const auto& [key, value] : args.options) {
            if (key == "volume") ctx.volume = toInt(value, s.line, 0, 64, key);
            else if (key == "pan") ctx.pan = toInt(value, s.line, 0, 255, key);
            else if (key == "note" || key == "low") {
                const auto pitch = parseNoteName(value);
                if (!pitch) fail(s.line, "bad note '" + value + "'");
                (key == "note" ? ctx.gridNote : ctx.lowest) = *pitch;
            } else if (key == "figure") ctx.figure = value;
            else if (key == "legato") ctx.legato = value == "yes";
            else if (key == "transpose") ctx.transpose = toInt(value, s.line, -48, 48, key);
            else if (key != "channels" && key != "like") fail(s.line, "unknown option '" + key + "'");
        }
        // A track made with like= gets the other track's tokens, not its events, so they are
        // played again with this track's own instrument, volume, channels and transposition.
        const std::vector<std::string> tokens = trackTokens(s, args, chordTrack);
        for (const std::string& token : tokens) {
            if (chordTrack) chordToken(ctx, token);
            else noteToken(ctx, token);
        }
        ctx.track.length = ctx.row;
        m_tracks[name] = std::move(ctx.track);
        // The expanded tokens are stored even for a track that used like=, so it can be copied in
        // turn.
        m_trackTokens[name] = {chordTrack, tokens};
    }

    // The track's own notes, or with like=<track> those of an earlier track
    // of the same kind, so a line can be doubled by another instrument.
    std::vector<std::string> trackTokens(const Statement& s, const Arguments& args, bool chordTrack) const {
        const auto like = args.options.find("like");
        if (like == args.options.end()) {
            size_t pos = 0;
            return expandRepeats(args.positional, pos, s.line, false);
        }
        if (!args.positional.empty()) fail(s.line, "a track with like= has no notes of its own");
        const auto found = m_trackTokens.find(like->second);
        if (found == m_trackTokens.end()) fail(s.line, "unknown track '" + like->second + "'");
        // Note and chord tokens are read by different rules: "Am" is a chord but not a note name,
        // as it has no octave.
        if (found->second.first != chordTrack) fail(s.line, "like= must name a track of the same kind");
        return found->second.second;
    }

    // Splits "body:rows@volume" into its parts; rows and volume are optional.
    struct TokenParts {
        std::string body;
        std::optional<int> rows;
        std::optional<int> volume;
    };

    static TokenParts splitToken(const std::string& token, int line) {
        TokenParts parts;
        std::string rest = token;
        // The volume has to be cut off before the length: "C4:8@40" gives volume 40 and leaves
        // "C4:8", which gives 8 rows and the body "C4". Done the other way round, the length would
        // be read as "8@40" and fail.
        const size_t at = rest.find('@');
        if (at != std::string::npos) {
            parts.volume = toInt(rest.substr(at + 1), line, 0, 64, "volume");
            rest.erase(at);
        }
        const size_t colon = rest.find(':');
        if (colon != std::string::npos) {
            parts.rows = toInt(rest.substr(colon + 1), line, 1, Xm::kMaxRows, "length");
            rest.erase(colon);
        }
        parts.body = rest;
        return parts;
    }

    static uint8_t xmNote(int pitch, int line) {
        // The valid notes 1..96 are MIDI 12..107: C0 is 12 - 11 = 1 and B7 is 107 - 11 = 96. The
        // test runs on the transposed pitch, so a note in range as written can still fail here.
        const int note = pitch - kXmNoteOffsetFromMidi;
        if (note < 1 || note > 96) fail(line, "note outside the range C0..B7");
        return static_cast<uint8_t>(note);
    }

    static void emitNote(TrackContext& ctx, int row, int lane, int pitch, int volume) {
        Xm::Cell cell;
        cell.note = xmNote(pitch + ctx.transpose, ctx.line);
        cell.instrument = static_cast<uint8_t>(ctx.instrument);
        // A volume of -1 leaves the volume column unset, so the instrument's own volume applies.
        // Other values are stored as an offset, because the column also encodes other commands.
        if (volume >= 0) cell.volume = static_cast<uint8_t>(Xm::kFirstVolumeSet + volume);
        // Panning uses the cell's single effect slot and is written again with each note of the
        // track.
        if (ctx.pan >= 0) {
            cell.effect = Xm::kEffectSetPanning;
            cell.param = static_cast<uint8_t>(ctx.pan);
        }
        ctx.track.events.push_back({row, lane, cell});
    }

    static void emitKeyOff(TrackContext& ctx, int row) {
        // After a key-off nothing counts as held, so the next legato chord strikes all its tones
        // again. Without this reset a repeated chord would stay silent after a rest.
        ctx.soundingPitch.assign(ctx.track.channels.size(), -1);
        for (size_t lane = 0; lane < ctx.track.channels.size(); ++lane) {
            Xm::Cell cell;
            cell.note = Xm::kNoteOff;
            ctx.track.events.push_back({row, static_cast<int>(lane), cell});
        }
    }

    static bool isGrid(const std::string& token) {
        // At least one 'x' or 'o' is required, so a token of dots alone is not a grid; it is read
        // as a note name and fails.
        return !token.empty() && token.find_first_not_of("xo.") == std::string::npos &&
               token.find_first_of("xo") != std::string::npos;
    }

    static void noteToken(TrackContext& ctx, const std::string& token) {
        if (isGrid(token)) {
            for (char c : token) {
                if (c != '.') {
                    // A soft hit needs a real number to scale, so the instrument's volume stands
                    // in when the track sets none. A full hit can pass -1 on and leave the column
                    // unset. With volume=40, 'x' writes 40 and 'o' writes 22.
                    const int full = ctx.volume >= 0 ? ctx.volume : ctx.sampleVolume;
                    emitNote(ctx, ctx.row, 0, ctx.gridNote, c == 'x' ? ctx.volume : static_cast<int>(full * kSoftHitShare));
                }
                // Each character takes one row whatever the current duration is, and the duration
                // is left alone for the notes that follow.
                ++ctx.row;
            }
            return;
        }
        const TokenParts parts = splitToken(token, ctx.line);
        if (parts.rows) ctx.duration = *parts.rows;
        // A volume after '@' holds for this token only, while a length after ':' stays for the
        // next ones.
        const int volume = parts.volume.value_or(ctx.volume);
        if (parts.body == "r") {
            emitKeyOff(ctx, ctx.row);
        } else if (parts.body != "-") {
            // Notes joined by '+' go to lanes 0, 1, 2 in the order written. Lanes without a note
            // get no event, so what they play goes on.
            std::istringstream notes(parts.body);
            int lane = 0;
            for (std::string name; std::getline(notes, name, '+'); ++lane) {
                const auto pitch = parseNoteName(name);
                if (!pitch) fail(ctx.line, "bad note '" + name + "' in '" + token + "'");
                if (lane >= static_cast<int>(ctx.track.channels.size())) fail(ctx.line, "more notes than channels in '" + token + "'");
                emitNote(ctx, ctx.row, lane, *pitch, volume);
            }
        }
        // Notes, holds and rests all move the row on; a hold does nothing else, which lets the
        // earlier notes ring.
        ctx.row += ctx.duration;
    }

    static void chordToken(TrackContext& ctx, const std::string& token) {
        const TokenParts parts = splitToken(token, ctx.line);
        if (parts.rows) ctx.duration = *parts.rows;
        const int volume = parts.volume.value_or(ctx.volume);
        if (parts.body == "r") {
            emitKeyOff(ctx, ctx.row);
        } else if (parts.body != "-") {
            const auto chord = parseChord(parts.body);
            if (!chord) fail(ctx.line, "bad chord '" + parts.body + "'");
            if (ctx.figure.empty()) {
                // voiceChord gives one tone per channel, so each lane is a valid index into
                // soundingPitch.
                const auto tones = voiceChord(*chord, ctx.lowest, static_cast<int>(ctx.track.channels.size()));
                for (size_t lane = 0; lane < tones.size(); ++lane) {
                    // A tone the previous chord already holds on this lane just keeps sounding.
                    if (ctx.legato && ctx.soundingPitch[lane] == tones[lane]) continue;
                    emitNote(ctx, ctx.row, static_cast<int>(lane), tones[lane], volume);
                    // Pitches are remembered before transposition, which emitNote adds later. Both
                    // sides of the legato test use this form, so they can be compared.
                    ctx.soundingPitch[lane] = tones[lane];
                }
            } else {
                playFigure(ctx, *chord, volume);
            }
        }
        ctx.row += ctx.duration;
    }

    static void playFigure(TrackContext& ctx, const Chord& chord, int volume) {
        for (int i = 0; i < ctx.duration; ++i) {
            // The figure starts again with each chord token and wraps when the token is longer: 10
            // rows with an 8-step figure play steps 0 to 7, then 0 and 1. The caller comes here
            // only with a non-empty figure, so the remainder never divides by zero.
            const char step = ctx.figure[static_cast<size_t>(i) % ctx.figure.size()];
            if (step == '.') continue;
            if (step == 'r') {
                emitKeyOff(ctx, ctx.row + i);
                continue;
            }
            const auto pitch = figureNote(chord, step, ctx.lowest);
            if (!pitch) fail(ctx.line, std::string("bad figure step '") + step + "'");
            // A figure plays one note at a time and uses the track's first channel only; a key-off
            // step reaches all its channels.
            emitNote(ctx, ctx.row + i, 0, *pitch, volume);
        }
    }

    void addPattern(const Statement& s) {
        needWords(s, 3);
        const std::string& name = s.words[1];
        if (m_patterns.count(name)) fail(s.line, "pattern '" + name + "' defined twice");
        const Arguments args = splitArguments(s.words, 2);
        Xm::Pattern pattern;
        pattern.rows = m_defaultRows;
        if (args.options.count("rows")) pattern.rows = toInt(args.options.at("rows"), s.line, 1, Xm::kMaxRows, "rows");
        pattern.cells.assign(static_cast<size_t>(pattern.rows * m_module.channels), Xm::Cell{});
        std::vector<bool> used(static_cast<size_t>(m_module.channels), false);
        for (const std::string& trackName : args.positional) {
            const auto found = m_tracks.find(trackName);
            if (found == m_tracks.end()) fail(s.line, "unknown track '" + trackName + "'");
            const Track& track = found->second;
            // Together with the rule that events lie below the track's length, this keeps the row
            // index inside the cell grid. A shorter track leaves its remaining rows empty.
            if (track.length > pattern.rows) fail(s.line, "track '" + trackName + "' is longer than the pattern");
            for (int channel : track.channels) {
                // Needed although parseChannels checks too, because a later channels statement can
                // lower the count.
                if (channel >= m_module.channels) fail(s.line, "track '" + trackName + "' uses a missing channel");
                // This also catches a track listed twice in a pattern and a track that names the
                // same channel twice.
                if (used[static_cast<size_t>(channel)]) fail(s.line, "two tracks share channel " + std::to_string(channel + 1));
                used[static_cast<size_t>(channel)] = true;
            }
            for (const TrackEvent& e : track.events) {
                const size_t channel = static_cast<size_t>(track.channels[static_cast<size_t>(e.lane)]);
                // Cells are stored row by row: with 4 channels, row 2 and channel 3 go to 2 * 4 +
                // 3 = 11.
                pattern.cells[static_cast<size_t>(e.row) * static_cast<size_t>(m_module.channels) + channel] = e.cell;
            }
        }
        m_module.patterns.push_back(std::move(pattern));
        m_patterns[name] = static_cast<int>(m_module.patterns.size()) - 1;
    }

    void addOrders(const Statement& s) {
        // Order statements add to the list, so several of them join into one long sequence.
        for (size_t i = 1; i < s.words.size(); ++i) {
            const auto found = m_patterns.find(s.words[i]);
            if (found == m_patterns.end()) fail(s.line, "unknown pattern '" + s.words[i] + "'");
            m_module.orders.push_back(static_cast<uint8_t>(found->second));
        }
    }
};

}  // namespace

Xm::Module compileMusic(const std::string& text) {
    return Compiler().run(text);
}

}  // namespace Music
