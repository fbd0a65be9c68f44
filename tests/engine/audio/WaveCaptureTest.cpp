// Real output through OpenAL Soft, captured by its wave-file backend: a shot played after a
// stretch of silence shows up in the file, louder than the silence. OpenAL reads its driver
// settings once per process, so the capture runs in a child process.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "engine/audio/AudioSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Records a gunshot through real OpenAL output in a forked child, then measures the resulting wave
// file in the parent. The parent makes a directory named after its process id, forks, and waits;
// the child points OpenAL at a file there, stays silent, plays the shot and reports through its
// exit status. Only after status 0 does the parent parse the file with ReadWave and compare
// stretches of it with WindowRms. The child must close its audio before exiting, since that
// completes the file.
struct Wave {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Goes through uint8_t because char may be signed, and a byte from 0x80 up would smear ones over
// the higher bytes. The bytes 44 AC 00 00 (hex) give 44100.
uint32_t Le32(const char* p) {
    return static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8 |
           static_cast<uint8_t>(p[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24;
}

// Reads a 16-bit PCM wave file; false when it is not one.
bool ReadWave(const std::filesystem::path& path, Wave* out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF") {
        return false;
    }
    int bits = 0;
    // Walks the chunks after the 12-byte RIFF header; each needs 8 bytes for its id and size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const size_t size = Le32(bytes.data() + at + 4);
        const char* body = bytes.data() + at + 8;
        if (id == "fmt " && size >= 16) {
            out->channels = static_cast<uint8_t>(body[2]);
            out->sampleRate = static_cast<int>(Le32(body + 4));
            bits = static_cast<uint8_t>(body[14]);
        } else if (id == "data") {
            // The stated size may exceed what the file holds, so it is cut to the bytes present
            // before the copy.
            const size_t n = std::min(size, bytes.size() - (at + 8)) / 2;
            out->samples.resize(n);
            std::memcpy(out->samples.data(), body, n * 2);
        }
        // Chunks are padded to an even length: a body of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return bits == 16 && out->channels > 0 && !out->samples.empty();
}

float WindowRms(const Wave& w, double fromSeconds, double toSeconds) {
    // Cut to a whole frame before multiplying by the channels, so a window starts on the first
    // channel.
    const auto a = static_cast<size_t>(fromSeconds * w.sampleRate) * w.channels;
    const auto b =
        std::min(w.samples.size(), static_cast<size_t>(toSeconds * w.sampleRate) * w.channels);
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        sum += static_cast<double>(w.samples[i]) * w.samples[i];
    }
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// The child: real OpenAL output into the wave file, silence first, then one shot.
[[noreturn]] void PlayShotIntoWaveFile(const std::filesystem::path& dir) {
    const auto conf = dir / "alsoft.conf";
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // OpenAL looks for them.
    std::ofstream(conf) << fmt::format(
        "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = {}\n",
        (dir / "out.wav").string());
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);  // the test runner sets "null"
    {
        TypeRegistry types;
        RegisterAudioComponents(types);
        World world(types, {SHATTER_ASSETS_DIR});
        AudioEngine& audio = InstallAudio(world, {.output = AudioDesc::Output::OpenAl});
        if (std::string(audio.OutputName()) != "OpenAL") {
            std::_Exit(3);
        }
        GameObject& gun = world.CreateObject("Gun");
        AudioSource& source = gun.AddComponent<AudioSource>();
        // Longer than the 0.3 s the parent measures as silence, leaving 0.1 s to spare.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        source.PlayOneShot("Gunshot");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }  // closing the device finishes the file
    // Leaves without running exit handlers or static destructors, which the child inherited from
    // the test process.
    std::_Exit(0);
}

TEST(WaveCapture, ShotIsLouderThanTheSilenceBeforeIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / fmt::format("shatter-wave-{}", ::getpid());
    std::filesystem::create_directories(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayShotIntoWaveFile(dir);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this comes first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: OpenAL's wave output did not open";

    Wave wave;
    ASSERT_TRUE(ReadWave(dir / "out.wav", &wave));
    const double seconds =
        static_cast<double>(wave.samples.size()) / wave.channels / wave.sampleRate;
    ASSERT_GT(seconds, 0.9);
    const float silence = WindowRms(wave, 0.0, 0.3);
    float loudest = 0.0f;
    // The shot's exact start in the file is not known, so the loudest 50 ms window after the
    // silence stands for it.
    for (double t = 0.3; t + 0.05 < seconds; t += 0.05) {
        loudest = std::max(loudest, WindowRms(wave, t, t + 0.05));
    }
    EXPECT_LT(silence, 50.0f);
    EXPECT_GT(loudest, 1000.0f);
    // The floor of 1 keeps a perfectly silent start from turning the ratio into a comparison with
    // zero.
    EXPECT_GT(loudest, 20.0f * std::max(silence, 1.0f));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
