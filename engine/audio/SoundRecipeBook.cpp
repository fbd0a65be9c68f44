#include "engine/audio/SoundRecipeBook.h"

#include <cmath>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"

namespace engine {

using Json = nlohmann::json;

namespace {

constexpr float kMaxFrequency = 20000.0f;

// The name alone decides the seed: renaming a recipe changes its noise and jitter, while editing
// its layers leaves the seed as it was. The product is meant to wrap at 32 bits.
uint32_t SeedOf(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        // Without the cast a negative char would be sign-extended over the upper 24 bits, and
        // names with non-ASCII bytes would hash differently where char is signed.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

// Compares the exact spelling, so "Sine" does not match. Without a match *out is left untouched.
bool ParseWave(std::string_view text, SoundRecipe::Wave* out) {
    static constexpr std::pair<std::string_view, SoundRecipe::Wave> kWaves[] = {
        {"noise", SoundRecipe::Wave::Noise},   {"sine", SoundRecipe::Wave::Sine},
        {"square", SoundRecipe::Wave::Square}, {"triangle", SoundRecipe::Wave::Triangle},
        {"saw", SoundRecipe::Wave::Saw},
    };
    for (const auto& [name, wave] : kWaves) {
        if (text == name) {
            *out = wave;
            return true;
        }
    }
    return false;
}

// Notes are [time, midi note, length] with times and lengths in beats of `beat` seconds.
void ReadNotes(ContentReader& layer, SoundRecipe::Layer& out) {
    const Json* notes = layer.Array("notes", SoundRecipeBook::kMaxNotes);
    if (!notes) {
        return;
    }
    // Read only when there are notes. With a beat of 0.5 the note [4, 69, 2] starts at 2 s and
    // lasts 1 s at 440 Hz.
    const float beat = layer.Float("beat", 1.0f, 0.01f, 10.0f);
    for (size_t i = 0; i < notes->size(); ++i) {
        const Json& n = (*notes)[i];
        const bool ok = n.is_array() && n.size() == 3 && n[0].is_number() && n[1].is_number() &&
                        n[2].is_number();
        // An entry of the wrong shape gets -1 here, so no element is converted before its type is
        // known, and the range test below turns it away.
        const double at = ok ? n[0].get<double>() : -1.0;
        const double midi = ok ? n[1].get<double>() : -1.0;
        const double length = ok ? n[2].get<double>() : -1.0;
        // Written as a negated conjunction so that a NaN, for which these comparisons are false,
        // would be refused too.
        if (!(at >= 0.0 && at <= 1000.0 && midi >= 0.0 && midi <= 127.0 && length > 0.0 &&
              length <= 100.0)) {
            layer.Error(fmt::format("notes[{}]", i),
                        "expected [beat from 0, midi note 0..127, length in beats above 0]");
            continue;
        }
        SoundRecipe::Note note;
        note.at = static_cast<float>(at) * beat;
        // Equal temperament around note 69: note 81 gives 440 * 2^(12/12) = 880 Hz, note 60 about
        // 261.6 Hz.
        note.frequency = 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f);
        note.length = static_cast<float>(length) * beat;
        out.notes.push_back(note);
    }
}

bool ReadLayer(ContentReader& layer, SoundRecipe::Layer& out) {
    if (!layer.ExpectObject("a layer")) {
        return false;
    }
    layer.RejectUnknownKeys({"wave", "start", "length", "frequency", "sweepTo", "attack", "decay",
                             "gain", "highpass", "lowpass", "repeat", "interval", "jitter",
                             "pitchJitter", "notes", "beat"});
    const std::string wave = layer.String("wave", "");
    // The wave is the one field a layer cannot do without; it is checked first, before the others
    // are read.
    if (!ParseWave(wave, &out.wave)) {
        layer.Error("wave", fmt::format("\"{}\" is not noise, sine, square, triangle or saw; "
                                        "layer left out",
                                        wave));
        return false;
    }
    out.start = layer.Float("start", out.start, 0.0f, SoundRecipeBook::kMaxDuration);
    out.length = layer.Float("length", out.length, 0.001f, SoundRecipeBook::kMaxDuration);
    // The lower bound of 1 Hz matters to the synthesiser, which divides sweepTo by the frequency.
    out.frequency = layer.Float("frequency", out.frequency, 1.0f, kMaxFrequency);
    out.sweepTo = layer.Float("sweepTo", out.sweepTo, 0.0f, kMaxFrequency);
    out.attack = layer.Float("attack", out.attack, 0.0f, 10.0f);
    out.decay = layer.Float("decay", out.decay, 0.0f, 10.0f);
    out.gain = layer.Float("gain", out.gain, 0.0f, 4.0f);
    out.highpass = layer.Float("highpass", out.highpass, 0.0f, kMaxFrequency);
    out.lowpass = layer.Float("lowpass", out.lowpass, 0.0f, kMaxFrequency);
    out.repeat = layer.Int("repeat", out.repeat, 1, SoundRecipeBook::kMaxRepeat);
    out.interval = layer.Float("interval", out.interval, 0.0f, SoundRecipeBook::kMaxDuration);
    out.jitter = layer.Float("jitter", out.jitter, 0.0f, SoundRecipeBook::kMaxDuration);
    // A limit below 1 keeps the random pitch factor positive: at 0.9 it runs from 0.1 to 1.9.
    out.pitchJitter = layer.Float("pitchJitter", out.pitchJitter, 0.0f, 0.9f);
    ReadNotes(layer, out);
    return true;
}

// Seconds of sound the synthesiser would render for the recipe's layers.
float LayerSeconds(const SoundRecipe& recipe) {
    float total = 0.0f;
    for (const SoundRecipe::Layer& layer : recipe.layers) {
        if (layer.notes.empty()) {
            // A copy counts for no more than the clip's duration: 3 repeats of a 2 s layer in a
            // 1.5 s clip count as 4.5 s.
            total += static_cast<float>(layer.repeat) * std::min(layer.length, recipe.duration);
        } else {
            for (const SoundRecipe::Note& note : layer.notes) {
                // Repeats apply to each note, so 10 notes of 0.5 s with a repeat of 2 count as 10
                // s.
                total += static_cast<float>(layer.repeat) * std::min(note.length, recipe.duration);
            }
        }
    }
    return total;
}

// Fills `out` as it goes, so after a false result it may be half filled and the caller must
// discard it.
bool ReadRecipe(const std::string& fileLabel, const std::string& name, const Json& j,
                SoundRecipe& out) {
    ContentReader recipe(j, fmt::format("{}: recipe \"{}\"", fileLabel, name));
    if (!recipe.ExpectObject("the recipe")) {
        return false;
    }
    recipe.RejectUnknownKeys(
        {"duration", "loop", "peak", "drive", "echoDelay", "echoFeedback", "layers"});
    out.name = name;
    out.seed = SeedOf(name);
    out.duration = recipe.Float("duration", out.duration, 0.01f, SoundRecipeBook::kMaxDuration);
    out.loop = recipe.Bool("loop", out.loop);
    out.peak = recipe.Float("peak", out.peak, 0.0f, 1.0f);
    out.drive = recipe.Float("drive", out.drive, 0.0f, 20.0f);
    out.echoDelay = recipe.Float("echoDelay", out.echoDelay, 0.0f, 2.0f);
    out.echoFeedback = recipe.Float("echoFeedback", out.echoFeedback, 0.0f, 0.9f);
    const Json* layers = recipe.Array("layers", SoundRecipeBook::kMaxLayers);
    if (layers) {
        for (size_t i = 0; i < layers->size(); ++i) {
            ContentReader layer = recipe.Nested((*layers)[i], fmt::format("layers[{}].", i));
            SoundRecipe::Layer parsed;
            if (ReadLayer(layer, parsed)) {
                out.layers.push_back(std::move(parsed));
            }
        }
    }
    if (out.layers.empty()) {
        recipe.Error("layers", "no usable layer; recipe left out");
        return false;
    }
    // The caps on single fields do not bound the sum: 32 layers of 64 repeats of 60 s would be
    // 122880 s. This comes last because it needs the duration and the accepted layers.
    if (LayerSeconds(out) > SoundRecipeBook::kMaxLayerSeconds) {
        recipe.Error("layers", fmt::format("more than {} s of layer sound; recipe left out",
                                           SoundRecipeBook::kMaxLayerSeconds));
        return false;
    }
    return true;
}

std::vector<SoundRecipe> FromJson(const Json& root, const std::string& fileLabel) {
    std::vector<SoundRecipe> recipes;
    ContentReader top(root, fileLabel);
    const Json* sounds = top.FileTable("sounds");
    if (!sounds) {
        return recipes;
    }
    if (sounds->size() > SoundRecipeBook::kMaxRecipes) {
        top.Error("sounds", fmt::format("more than {} recipes; the rest are left out",
                                        SoundRecipeBook::kMaxRecipes));
    }
    for (auto it = sounds->begin(); it != sounds->end(); ++it) {
        if (recipes.size() >= SoundRecipeBook::kMaxRecipes) {
            break;
        }
        if (it.key().empty() || it.key().size() > 64) {
            top.Error("sounds", "a recipe name must have 1 to 64 characters");
            continue;
        }
        SoundRecipe recipe;
        if (ReadRecipe(fileLabel, it.key(), it.value(), recipe)) {
            recipes.push_back(std::move(recipe));
        }
    }
    return recipes;
}

}  // namespace

std::vector<SoundRecipe> SoundRecipeBook::Load(const std::string& path,
                                               const std::string& fileLabel) {
    const Result<Json> root = UntrustedJson::LoadFile<Json>(path, fileLabel, kMaxFileBytes);
    if (!root) {
        Log::Error(root.Error());
        return {};
    }
    return FromJson(*root, fileLabel);
}

std::vector<SoundRecipe> SoundRecipeBook::Parse(std::string_view text,
                                                const std::string& fileLabel) {
    const Result<Json> root = UntrustedJson::Parse<Json>(text, fileLabel);
    if (!root) {
        Log::Error(root.Error());
        return {};
    }
    return FromJson(*root, fileLabel);
}

}  // namespace engine
