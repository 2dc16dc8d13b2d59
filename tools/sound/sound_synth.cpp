// Synthesises the game's fifteen sounds (chip-style square, triangle and noise voices) as WAV files.
// Usage: krast_sound_synth OUTPUT_FOLDER   writes T000.wav ... T013.wav and TEND.WAV there.
// The output is the same on every run: no clock and no random numbers, only a fixed noise register.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Square, Triangle, Noise };

// One note of one voice: a pitch glide from `from` to `to` hertz under a linear attack and decay.
struct Note {
    double start;   // seconds
    double length;  // seconds
    Wave wave;
    double from, to;    // hertz; for noise, the noise register's clock
    double volume;      // 0 to 1
    double duty = 0.5;  // square only
    double attack = 0.005;
    double release = 0.03;  // the fade at the end of the note
    double vibrato = 0;     // depth in semitones, at 6 hertz
};

double Hz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A 15-bit noise register as the chips of the time had it.
class NoiseRegister {
  public:
    double Step() {
        const unsigned bit = (state_ ^ (state_ >> 1)) & 1u;
        state_ = (state_ >> 1) | (bit << 14);
        return (state_ & 1u) ? 1.0 : -1.0;
    }

  private:
    unsigned state_ = 1;
};

void Render(std::vector<double>& mix, const Note& note) {
    const int first = static_cast<int>(note.start * kRate);
    const int count = static_cast<int>(note.length * kRate);
    if (mix.size() < static_cast<size_t>(first + count)) mix.resize(static_cast<size_t>(first + count), 0.0);
    double phase = 0;
    NoiseRegister noise;
    double noiseValue = noise.Step();
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = static_cast<double>(i) / count;
        double frequency = note.from * std::pow(note.to / note.from, progress);
        if (note.vibrato != 0) frequency *= std::pow(2.0, note.vibrato * std::sin(2 * kPi * 6 * t) / 12.0);
        const double previousPhase = phase;
        phase += frequency / kRate;
        double sample = 0;
        switch (note.wave) {
            case Wave::Square:
                sample = (phase - std::floor(phase)) < note.duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle: {
                const double p = phase - std::floor(phase);
                sample = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
                break;
            }
            case Wave::Noise:
                for (int k = static_cast<int>(previousPhase); k < static_cast<int>(phase); ++k)
                    noiseValue = noise.Step();
                sample = noiseValue;
                break;
        }
        const double remaining = note.length - t;
        double envelope = std::min(1.0, t / note.attack) * std::min(1.0, remaining / note.release);
        envelope *= 1.0 - 0.35 * progress;  // a gentle decay over the note
        mix[static_cast<size_t>(first + i)] += note.volume * envelope * sample;
    }
}

struct Sound {
    std::string fileName;
    std::vector<Note> notes;
    double minimumLength = 0;  // seconds; a loop keeps its exact length
};

// Notes of equal length one after another.
void Sequence(std::vector<Note>& notes, double start, double step, Wave wave, const std::vector<int>& midi,
              double volume, double duty = 0.5) {
    for (size_t i = 0; i < midi.size(); ++i) {
        notes.push_back({start + static_cast<double>(i) * step, step * 0.95, wave, Hz(midi[i]), Hz(midi[i]),
                         volume, duty});
    }
}

std::vector<Sound> GameSounds();

Sound EndingTune() {
    // Sixteen bars at 120 beats a minute: 32 seconds over C, A minor, F and G, which leads back to
    // the start so the tune loops without a seam.
    Sound sound{"TEND.WAV", {}, 32.0};
    constexpr double kBeat = 0.5;
    const int roots[4] = {48, 45, 41, 43};
    const int thirds[4] = {4, 3, 4, 4};
    // The melody per bar, in eighth notes relative to the chord's root one octave up; -1 rests.
    const std::vector<std::vector<int>> phrases = {
        {7, -1, 12, 11, 12, -1, 16, 14},  {12, -1, 7, -1, 10, 12, 7, -1},  {12, -1, 9, 12, 16, -1, 14, 12},
        {11, -1, 14, -1, 19, 17, 14, 11}, {16, 14, 12, -1, 7, -1, 12, -1}, {15, 14, 12, -1, 9, 12, -1, -1},
        {9, 12, 16, -1, 14, 12, 9, -1},   {7, 11, 14, 17, 14, 11, 7, -1},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const int chord = bar % 4;
        const double barStart = bar * 4 * kBeat;
        const int root = roots[chord];
        // Bass: root and fifth on the beats (triangle).
        for (int beat = 0; beat < 4; ++beat) {
            const int note = root - 12 + (beat % 2 ? 7 : 0);
            sound.notes.push_back(
                {barStart + beat * kBeat, kBeat * 0.9, Wave::Triangle, Hz(note), Hz(note), 0.35});
        }
        // Arpeggio: root, third, fifth, third in sixteenths (thin square, quiet).
        const int arp[4] = {0, thirds[chord], 7, thirds[chord]};
        for (int step = 0; step < 16; ++step) {
            const int note = root + 12 + arp[step % 4];
            sound.notes.push_back({barStart + step * kBeat / 4, kBeat / 4 * 0.8, Wave::Square, Hz(note),
                                   Hz(note), 0.07, 0.125});
        }
        // Melody (square, half duty), a new phrase every bar; the second half an octave up.
        const auto& phrase = phrases[static_cast<size_t>(bar % 8)];
        for (int step = 0; step < 8; ++step) {
            if (phrase[static_cast<size_t>(step)] < 0) continue;
            const int note = root + 12 + phrase[static_cast<size_t>(step)] + (bar >= 8 ? 12 : 0);
            sound.notes.push_back({barStart + step * kBeat / 2, kBeat / 2 * 0.85, Wave::Square, Hz(note),
                                   Hz(note), 0.16, 0.5, 0.005, 0.04, 0.1});
        }
        // A soft noise hat on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            sound.notes.push_back(
                {barStart + beat * kBeat + kBeat / 2, 0.03, Wave::Noise, 8000, 8000, 0.05, 0.5, 0.001, 0.02});
        }
    }
    return sound;
}

std::vector<Sound> GameSounds() {
    std::vector<Sound> sounds(14);
    for (int n = 0; n < 14; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "T%03d.wav", n);
        sounds[static_cast<size_t>(n)].fileName = name;
    }
    auto& hit = sounds[0].notes;  // a monster is hit: a falling blip with a thud
    hit.push_back({0, 0.08, Wave::Square, 900, 250, 0.45, 0.25});
    hit.push_back({0, 0.05, Wave::Noise, 6000, 1500, 0.25});

    auto& choose = sounds[1].notes;  // the item selection moves on: two quick high blips
    Sequence(choose, 0, 0.035, Wave::Square, {84, 91}, 0.3, 0.25);

    auto& start = sounds[2].notes;  // a new game: a rising fanfare and a held chord, 1.6 s
    Sequence(start, 0, 0.11, Wave::Square, {60, 64, 67, 72, 67, 72, 76}, 0.32);
    for (int note : {72, 76, 79})
        start.push_back({0.8, 0.8, Wave::Square, Hz(note), Hz(note), 0.16, 0.5, 0.005, 0.3});
    start.push_back({0, 0.75, Wave::Triangle, Hz(48), Hz(48), 0.4});
    start.push_back({0.8, 0.8, Wave::Triangle, Hz(48), Hz(48), 0.45, 0.5, 0.005, 0.3});

    auto& gameOver = sounds[3].notes;  // a slow falling phrase in a minor key, 2.4 s
    const int fall[] = {67, 65, 63, 62, 60};
    for (int i = 0; i < 5; ++i) {
        const double length = i == 4 ? 0.9 : 0.35;
        gameOver.push_back(
            {i * 0.37, length, Wave::Square, Hz(fall[i]), Hz(fall[i]), 0.3, 0.5, 0.005, 0.15, 0.15});
        gameOver.push_back({i * 0.37, length, Wave::Triangle, Hz(fall[i] - 24), Hz(fall[i] - 24), 0.35});
    }

    auto& missile = sounds[4].notes;  // a missile flies off: a fast falling zap
    missile.push_back({0, 0.18, Wave::Square, 1800, 300, 0.35, 0.125});

    auto& pickup = sounds[5].notes;  // something picked up: a bright rising two-note ding
    Sequence(pickup, 0, 0.07, Wave::Square, {88, 95}, 0.3, 0.5);
    pickup.push_back({0.14, 0.12, Wave::Triangle, Hz(100), Hz(100), 0.25});

    auto& hurt = sounds[6].notes;  // the hero is hurt: a crunch and a low falling buzz
    hurt.push_back({0, 0.12, Wave::Noise, 3000, 800, 0.4});
    hurt.push_back({0, 0.18, Wave::Square, 300, 90, 0.35, 0.5});

    auto& down = sounds[7].notes;  // down a stairway: a falling arpeggio, 0.9 s
    Sequence(down, 0, 0.12, Wave::Square, {79, 76, 72, 67, 64, 60}, 0.3, 0.25);
    down.push_back({0.72, 0.2, Wave::Triangle, Hz(48), Hz(48), 0.4});

    auto& up = sounds[8].notes;  // up a stairway: the same figure rising
    Sequence(up, 0, 0.12, Wave::Square, {60, 64, 67, 72, 76, 79}, 0.3, 0.25);
    up.push_back({0.72, 0.2, Wave::Triangle, Hz(91), Hz(91), 0.3});

    auto& blast = sounds[9].notes;  // a monster killed, the bomb's blast: a noise burst over a falling boom
    blast.push_back({0, 0.45, Wave::Noise, 4000, 300, 0.5, 0.5, 0.002, 0.3});
    blast.push_back({0, 0.35, Wave::Square, 200, 40, 0.35, 0.5, 0.002, 0.2});

    auto& use = sounds[10].notes;  // an item used: a soft rising chime
    Sequence(use, 0, 0.07, Wave::Triangle, {72, 76, 79, 84}, 0.45);

    auto& trap = sounds[11].notes;  // a trap springs: a warbling fall
    trap.push_back({0, 0.5, Wave::Square, 700, 150, 0.3, 0.5, 0.005, 0.1, 1.5});
    trap.push_back({0, 0.08, Wave::Noise, 5000, 5000, 0.25});

    auto& swing = sounds[12].notes;  // the hero swings the sword: a short whoosh
    swing.push_back({0, 0.09, Wave::Noise, 12000, 3000, 0.3, 0.5, 0.02, 0.05});

    auto& unlock = sounds[13].notes;  // a lock opens: two clicks and a ding
    unlock.push_back({0, 0.02, Wave::Noise, 9000, 9000, 0.4});
    unlock.push_back({0.08, 0.02, Wave::Noise, 7000, 7000, 0.4});
    unlock.push_back({0.16, 0.2, Wave::Square, Hz(84), Hz(84), 0.25, 0.25, 0.005, 0.12});
    unlock.push_back({0.16, 0.2, Wave::Triangle, Hz(91), Hz(91), 0.25, 0.5, 0.005, 0.12});

    sounds.push_back(EndingTune());
    return sounds;
}

void Put16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const Sound& sound) {
    std::vector<double> mix;
    for (const Note& note : sound.notes) Render(mix, note);
    mix.resize(std::max(mix.size(), static_cast<size_t>(sound.minimumLength * kRate)), 0.0);
    const auto dataBytes = static_cast<uint32_t>(mix.size() * 2);
    const auto temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write("RIFF", 4);
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, kRate);
        Put32(out, kRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (double sample : mix) {
            const double clamped = std::clamp(sample, -1.0, 1.0);
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32000))));
        }
        if (!out) return false;
    }
    std::filesystem::rename(temporary, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: krast_sound_synth OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "krast_sound_synth: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    for (const Sound& sound : GameSounds()) {
        if (!WriteWav(folder / sound.fileName, sound)) {
            std::fprintf(stderr, "krast_sound_synth: cannot write %s\n", (folder / sound.fileName).c_str());
            return 1;
        }
    }
    return 0;
}
