// The music text compiler and XM writer, read back by libxmp: notes land on
// the rows and channels written, instruments sound at the pitch named, and
// mistakes in the text are reported with their line.
#include "music_text.h"
#include "pitch.h"
#include "xm_writer.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Releases a context in the order libxmp expects: player, then module, then the context that owns
// both. Only the pitch test starts a player, so the first call also runs on contexts that merely
// hold a loaded module.
struct ContextDeleter {
    void operator()(xmp_context ctx) const {
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
};
using Context = std::unique_ptr<std::remove_pointer_t<xmp_context>, ContextDeleter>;

// Sends the text through the whole chain in memory: compile, write as XM bytes, load with libxmp.
// A failed load is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value, so the caller carries on with the context it gets back.
Context loadText(const std::string& text) {
    std::vector<uint8_t> bytes = Xm::writeModule(Music::compileMusic(text));
    Context ctx(xmp_create_context());
    EXPECT_EQ(xmp_load_module_from_memory(ctx.get(), bytes.data(), static_cast<long>(bytes.size())), 0);
    return ctx;
}

// A pattern holds no notes itself: it names one track per channel, and the track holds the rows,
// so the cell is found through two tables. All indexes start at 0, so "channels=1" in the text is
// channel 0 here. Nothing checks the ranges, and the reference lives only as long as the context.
const xmp_event& eventAt(const xmp_module* mod, int pattern, int channel, int row) {
    const int track = mod->xxp[pattern]->index[channel];
    return mod->xxt[track]->event[row];
}

// The tune fills 14 of the 16 rows: C4 on 0-3, E4 on 4-5 and held through 7, a rest on 8-11, then
// G4 on 12 and 13. The bass figure covers 8 rows, so it plays once under each chord, root first
// and fifth four rows later. Instruments are numbered from 1 in the order declared, which makes
// the hat number 3.
const char* const kSmallPiece = R"(
title Test piece
tempo 100
channels 4
rows 16
instrument lead lead volume=40 pan=64
instrument bass bass
instrument hat hat volume=40
track beat hat channels=1 x.o.
track tune lead channels=2 pan=200
    C4:4 E4:2@32 -:2 r:4 ( G4:1 )*2
chords low bass channels=4 low=A1 figure=1...5...
    Am:8 G/B:8
pattern one beat tune low
order one one
)";

TEST(MusicText, NotesInstrumentsVolumesAndPanningLandWhereWritten) {
    Context ctx = loadText(kSmallPiece);
    xmp_module_info info;
    xmp_get_module_info(ctx.get(), &info);
    const xmp_module* mod = info.mod;
    ASSERT_STREQ(mod->name, "Test piece");
    EXPECT_EQ(mod->chn, 4);
    EXPECT_EQ(mod->len, 2);
    EXPECT_EQ(mod->bpm, 100);
    // The text sets no speed, so 6 is the value the compiler supplies.
    EXPECT_EQ(mod->spd, 6);
    ASSERT_EQ(mod->ins, 3);

    // libxmp numbers notes from 1 at C-0 as XM does, plus one octave.
    struct Expected { int channel, row, note, ins, vol; };
    // An expected note is its MIDI number plus one: C4 is 60 and 49 + 12 is 61, A1 is 33 and 22 +
    // 12 is 34. A volume of 0 means the cell carries none, which is why written volumes are stored
    // one higher. For the soft hit, 55% of 40 is 22, stored as 23.
    const Expected cases[] = {
        {1, 0, 49 + 12, 1, 0},        // C4: XM note 49 (C-4)
        {1, 4, 53 + 12, 1, 32 + 1},   // E4 with volume 32 (libxmp stores volume + 1)
        {1, 8, XMP_KEY_OFF, 0, 0},    // r
        {1, 12, 56 + 12, 1, 0},       // G4, repeated
        {1, 13, 56 + 12, 1, 0},
        {3, 0, 22 + 12, 2, 0},        // A1 (A-1), the root of Am at or above A1
        {3, 4, 29 + 12, 2, 0},        // E2, its fifth
        {3, 8, 32 + 12, 2, 0},        // G2: root of G/B at or above A1
        {3, 12, 39 + 12, 2, 0},       // D3
        {0, 0, 49 + 12, 3, 0},        // grid 'x': the instrument's own volume
        {0, 2, 49 + 12, 3, 22 + 1},   // grid 'o': a soft hit, 55% of the instrument's 40
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " row " + std::to_string(c.row));
        const xmp_event& e = eventAt(mod, 0, c.channel, c.row);
        EXPECT_EQ(e.note, c.note);
        EXPECT_EQ(e.ins, c.ins);
        EXPECT_EQ(e.vol, c.vol);
    }
    // Row 1 lies inside C4:4. An empty cell lets the note ring on, whereas the rest on row 8 must
    // write an explicit key-off.
    EXPECT_EQ(eventAt(mod, 0, 1, 1).note, 0) << "a held note writes nothing";
    EXPECT_EQ(eventAt(mod, 0, 2, 0).note, 0) << "unused channels stay empty";
    const xmp_event& panned = eventAt(mod, 0, 1, 0);
    // Effect 8 sets the panning. The track's pan=200 has to travel with the note, because the
    // instrument itself was declared with pan=64.
    EXPECT_EQ(panned.fxt, 0x08);
    EXPECT_EQ(panned.fxp, 200);
}

// Each voice keeps its own channel, lowest first, so a tone shared by two chords can ring on if
// its cell stays empty. The chords start on rows 0 and 4, the rest on row 8 and the last chord on
// row 12.
TEST(MusicText, LegatoChordsStrikeOnlyTheTonesThatChange) {
    const char* const text = R"(
channels 4
instrument pad pad
chords pads pad channels=1,2,3 low=F#3 legato=yes  D:4 Bm:4 r:4 Bm:4
pattern p rows=16 pads
order p
)";
    Context ctx = loadText(text);
    xmp_module_info info;
    xmp_get_module_info(ctx.get(), &info);
    // D is F#3 A3 D4, Bm is F#3 B3 D4: only the middle voice moves.
    EXPECT_NE(eventAt(info.mod, 0, 0, 0).note, 0);
    EXPECT_EQ(eventAt(info.mod, 0, 0, 4).note, 0);
    EXPECT_EQ(eventAt(info.mod, 0, 1, 4).note, 48 + 12);  // B3 is XM note 48
    EXPECT_EQ(eventAt(info.mod, 0, 2, 4).note, 0);
    // After a key-off every tone is struck again.
    for (int channel = 0; channel < 3; ++channel) EXPECT_NE(eventAt(info.mod, 0, channel, 12).note, 0);
}

TEST(MusicText, ALikeTrackReplaysAnotherTrackTransposedOnItsOwnInstrument) {
    const char* const text = R"(
channels 4
instrument lead lead
instrument low marimba
track tune lead channels=1 ( C5:2 E5:2 )*2
track echo low channels=3 like=tune transpose=-12
pattern p rows=8 tune echo
order p
)";
    Context ctx = loadText(text);
    xmp_module_info info;
    xmp_get_module_info(ctx.get(), &info);
    // Both tracks strike on rows 0, 2, 4 and 6, as each note lasts two rows and the pair is played
    // twice.
    for (int row = 0; row < 8; row += 2) {
        const xmp_event& tune = eventAt(info.mod, 0, 0, row);
        const xmp_event& echo = eventAt(info.mod, 0, 2, row);
        // Two empty cells would fail here too, since 0 + 12 is not 0, so this also shows that both
        // tracks have a note on the row.
        EXPECT_EQ(echo.note + 12, tune.note) << "row " << row;
        EXPECT_EQ(echo.ins, 2);
    }
    EXPECT_THROW(Music::compileMusic("channels 2\ninstrument a pad\ntrack t a channels=1 like=nothing\n"),
                 Music::ParseError);
}

TEST(MusicText, FileStartsWithTheXmSignatureAndVersion) {
    const std::vector<uint8_t> bytes = Xm::writeModule(Music::compileMusic(kSmallPiece));
    // Stops the test before the fixed offsets below are read from a buffer that is too short.
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(std::memcmp(bytes.data(), "Extended Module: ", 17), 0);
    // The 17-byte signature and a 20-byte title put this marker at offset 37. Another 20-byte name
    // follows it, so the version begins at 58, low byte first.
    EXPECT_EQ(bytes[37], 0x1a);
    EXPECT_EQ(bytes[58], 0x04);
    EXPECT_EQ(bytes[59], 0x01);
}

// Estimates the pitch of a rendered single note from the autocorrelation
// peak between 0.8 and 1.25 times the expected period.
double measuredFrequency(const std::vector<int16_t>& stereo, double expectedHz, int rateHz) {
    std::vector<double> mono;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) mono.push_back(stereo[i] + stereo[i + 1]);
    const double expectedPeriod = rateHz / expectedHz;
    // A periodic wave also matches itself at twice its period and at lags near zero. Keeping the
    // search close to the expected period rules those out. For A2 at 44100 Hz the period is about
    // 400.9 samples, giving lags 320 to 501.
    const int minLag = static_cast<int>(expectedPeriod * 0.8);
    const int maxLag = static_cast<int>(expectedPeriod * 1.25);
    const size_t span = mono.size() - static_cast<size_t>(maxLag);
    int bestLag = minLag;
    double best = -1e300;
    // Indexed by the lag itself, so the entries below minLag stay unused.
    std::vector<double> score(static_cast<size_t>(maxLag + 2), 0.0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0.0;
        for (size_t i = 0; i < span; ++i) sum += mono[i] * mono[i + static_cast<size_t>(lag)];
        score[static_cast<size_t>(lag)] = sum;
    }
    // Only lags with a scored neighbour on both sides compete, because the interpolation below
    // reads the scores at bestLag - 1 and bestLag + 1.
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        if (score[static_cast<size_t>(lag)] > best) {
            best = score[static_cast<size_t>(lag)];
            bestLag = lag;
        }
    }
    // Parabolic interpolation around the peak for sub-sample precision.
    const double a = score[static_cast<size_t>(bestLag - 1)];
    const double b = score[static_cast<size_t>(bestLag)];
    const double c = score[static_cast<size_t>(bestLag + 1)];
    // The offset leans towards the higher neighbour: scores 6, 10, 8 give 0.5 * (-2) / (-6), about
    // 0.17 of a sample. Silence makes this 0 / 0, and the resulting NaN fails the caller's
    // EXPECT_NEAR.
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return rateHz / (bestLag + offset);
}

// The bell is left out: its inharmonic partials pull an autocorrelation
// estimate away from the fundamental it is tuned to.
TEST(MusicText, InstrumentsSoundAtTheNotesNamed) {
    struct Case { const char* recipe; const char* note; double hz; };
    const Case cases[] = {
        {"bass", "A2", 110.0}, {"pad", "A3", 220.0}, {"piano", "C5", 523.25},
        {"lead", "E5", 659.26}, {"marimba", "G4", 392.0}, {"pluck", "D4", 293.66},
    };
    constexpr int kRateHz = 44100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const std::string text = std::string("tempo 125\nchannels 2\nrows 16\ninstrument i ") + c.recipe +
                                 "\ntrack t i channels=1 " + c.note + ":16\npattern p t\norder p\n";
        Context ctx = loadText(text);
        // Format 0 asks for libxmp's default output, signed 16-bit stereo, which the cast below
        // and measuredFrequency both rely on.
        ASSERT_EQ(xmp_start_player(ctx.get(), kRateHz, 0), 0);
        std::vector<int16_t> pcm;
        // At tempo 125 a frame lasts 2.5 / 125 = 0.02 s. Skipping 8 of 25 frames leaves 0.34 s of
        // sound, and the 16-row note, 96 frames at speed 6, is still held throughout.
        for (int frame = 0; frame < 25; ++frame) {
            xmp_play_frame(ctx.get());
            xmp_frame_info fi;
            xmp_get_frame_info(ctx.get(), &fi);
            // Skip the attack; measure the steady part.
            if (frame < 8) continue;
            const auto* samples = static_cast<const int16_t*>(fi.buffer);
            // buffer_size counts bytes, hence the halving. The samples are copied because the next
            // frame reuses libxmp's buffer.
            pcm.insert(pcm.end(), samples, samples + fi.buffer_size / 2);
        }
        const double hz = measuredFrequency(pcm, c.hz, kRateHz);
        // An octave is 1200 cents, so the tolerance is relative: 10 cents is about 0.6 Hz at A2
        // and about 3 Hz at C5.
        const double cents = 1200.0 * std::log2(hz / c.hz);
        EXPECT_NEAR(cents, 0.0, 10.0) << "measured " << hz << " Hz";
    }
}

TEST(MusicText, ChordsAreVoicedAboveTheLowestNote) {
    // Reports a name that does not parse and goes on with an empty chord, so the optional is never
    // dereferenced without a value.
    const auto chord = [](const char* name) {
        const auto parsed = Music::parseChord(name);
        EXPECT_TRUE(parsed) << name;
        return parsed.value_or(Music::Chord{});
    };
    const int fSharp3 = *Music::parseNoteName("F#3");
    // Voices are MIDI numbers in rising order, starting from the lowest chord tone at or above the
    // limit, F#3 = 54. The root need not come first: D major starts on its third.
    EXPECT_EQ(Music::voiceChord(chord("D"), fSharp3, 3), (std::vector<int>{54, 57, 62}));   // F#3 A3 D4
    EXPECT_EQ(Music::voiceChord(chord("Gmaj7"), fSharp3, 3), (std::vector<int>{54, 59, 62})); // root dropped: F#3 B3 D4
    EXPECT_EQ(Music::voiceChord(chord("Am"), fSharp3, 4), (std::vector<int>{57, 60, 64, 69})); // lowest tone doubled
    // 'b' picks the bass after the slash. B1 is 35 and lies below the limit of 38, so the answer
    // is B2, 47.
    EXPECT_EQ(Music::figureNote(chord("G/B"), 'b', 38), 47);
    // A suspended chord has no third, so '3' yields the tone that replaces it, here the fourth: D4
    // = 62 above A3 = 57.
    EXPECT_EQ(Music::figureNote(chord("Asus4"), '3', 57), 62);
    EXPECT_FALSE(Music::parseChord("H7"));
    EXPECT_FALSE(Music::parseChord("Cxyz"));
    EXPECT_EQ(Music::parseNoteName("C4"), 60);
    EXPECT_EQ(Music::parseNoteName("Bb2"), 46);
    EXPECT_FALSE(Music::parseNoteName("C"));
}

TEST(MusicText, MistakesAreReportedWithTheirLine) {
    const std::string head = "channels 4\ninstrument a pad\n";  // lines 1-2
    struct Case { const char* body; const char* says; };
    // Several bodies define no pattern p although the loop appends "order p", so the mistake in
    // the body has to be reported ahead of the missing pattern. The last case asks for 64^4 =
    // 16,777,216 notes from one short line and must end in an error.
    const Case cases[] = {
        {"track t nope channels=1 C4\n", "unknown instrument"},
        {"track t a channels=1 C4 Q9\n", "bad note"},
        {"track t a channels=1 C4:80\npattern p rows=64 t\n", "longer than the pattern"},
        {"track t a channels=1 C4\ntrack u a channels=1 D4\npattern p t u\n", "share channel"},
        {"chords t a channels=1 Hm:4\n", "bad chord"},
        {"track t a channels=1 ( C4 D4\n", "without ')*N'"},
        {"track t a channels=9 C4\n", "channel must be between"},
        {"instrument b kazoo\n", "unknown recipe"},
        {"pattern p t\n", "unknown track"},
        {"track t a channels=1 C4\npattern p t\norder p q\n", "unknown pattern"},
        {"title A title far too long for the field\n", "longer than 20"},
        {"instrument b bell volum=30\n", "unknown option 'volum'"},
        {"track t a channels=1 ( ( ( ( C4 )*64 )*64 )*64 )*64\n", "too many notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            Music::compileMusic(head + c.body + "order p\n");
            ADD_FAILURE() << "no error";
        } catch (const Music::ParseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the line.
            EXPECT_EQ(message.rfind("line ", 0), 0u) << message;
        }
    }
}

// Each copy breaks one rule in a module that is otherwise writable: an odd channel count, an order
// naming a pattern that does not exist, and a loop one longer than its sample data.
TEST(MusicText, WriterRefusesModulesTheFormatCannotHold) {
    Xm::Module m = Music::compileMusic(kSmallPiece);
    Xm::Module oddChannels = m;
    oddChannels.channels = 3;
    EXPECT_THROW(Xm::writeModule(oddChannels), Xm::WriteError);
    Xm::Module badOrder = m;
    badOrder.orders.push_back(9);
    EXPECT_THROW(Xm::writeModule(badOrder), Xm::WriteError);
    Xm::Module badLoop = m;
    badLoop.instruments[0].sample.loopLength = static_cast<uint32_t>(badLoop.instruments[0].sample.data.size() + 1);
    EXPECT_THROW(Xm::writeModule(badLoop), Xm::WriteError);
}

}  // namespace
