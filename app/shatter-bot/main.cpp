// shatter-bot: plays the game's levels headless with an aim-and-shoot policy through the
// player's input path, and says per level whether it can be solved within its budget.

#include <fmt/core.h>

#include "app/shatter-bot/LevelCatalog.h"
#include "app/shatter-bot/LevelCheck.h"
#include "app/shatter/CommandLine.h"

namespace {

std::string Describe(const bot::LevelEntry& entry) {
    return fmt::format("{} {:<16} {}",
                       entry.kind == bot::LevelEntry::Kind::Bonus ? "bonus" : "level",
                       entry.objectPath, entry.file);
}

/// Prints one level's line and its errors; true when it passes: solved or, when only play is
/// asked for, chosen and played to its dialog.
bool Report(const bot::LevelEntry& entry, const bot::LevelResult& r, bool playedIsEnough) {
    // A level with errors fails even when it was solved, and so does one that was chosen but ran
    // no frame.
    const bool played = r.selected && r.errors.empty() && r.frames > 0;
    // With --check played, an unsolved level passes if its dialog appeared; with the default,
    // solved, the same result fails.
    const bool passes = played && (r.solved || (playedIsEnough && r.dialogShown));
    if (!r.selected) {
        fmt::print("{}  NOT PLAYED: the level controller did not choose it\n", Describe(entry));
    } else {
        // The barrel part is printed only when such shots were fired, as in "bullets 3/5 (+2 at
        // barrels)", so 3/5 still compares the counted shots with the budget.
        fmt::print("{}  {}  bullets {}/{}{}  bottles {}/{}  stars {}  frames {}{}\n",
                   Describe(entry), r.solved ? "solved" : "NOT SOLVED", r.bulletsUsed, r.budget,
                   r.barrelShots > 0 ? fmt::format(" (+{} at barrels)", r.barrelShots) : "",
                   r.bottlesBroken, r.bottles, r.stars, r.frames,
                   entry.reachable ? "" : "  (unreachable: the selection rules never play it)");
    }
    for (const std::string& error : r.errors) {
        fmt::print("    error: {}\n", error);
    }
    return passes;
}

}  // namespace

int main(int argc, char** argv) {
    bot::CheckOptions options;
    options.assetsDir = SHATTER_ASSETS_DIR;
    bool all = false;
    std::string check = "solved";
    int level = -1;
    int bonus = -1;
    shatter::CommandLine cli{
        "shatter-bot: plays Shatter Range levels headless and checks they can be solved"};
    const shatter::CommandLine::Option allOption =
        cli.Flag("--all", all, "check every level and bonus level; exit 1 if one fails");
    cli.Add("--level", level, "check the level at this index of the scene's \"levels\"")
        .NonNegative()
        .Excludes(allOption);
    cli.Add("--bonus", bonus, "check the bonus level at this index of \"BonusLevels\"")
        .NonNegative()
        .Excludes(allOption);
    cli.Add("--assets", options.assetsDir, "content folder").ShowDefault();
    cli.Add("--seed", options.seed, "seed of the random generator").ShowDefault();
    cli.Add("--max-frames", options.maxFrames, "frames a level may take").Positive().ShowDefault();
    cli.Add("--check", check,
            "what a level must do to pass: solved (within its budget), or played (chosen, "
            "free of content errors and played to its end dialog)")
        .OneOf({"solved", "played"})
        .ShowDefault();
    cli.Flag("--barrels-first", options.barrelsFirst,
             "play past the tutorial and set off every barrel in sight before the first "
             "bottle; the shots at barrels are not counted against the budget");
    cli.Add("--screen", options.screen,
            "the headless screen's width and height in pixels, e.g. 1440 1080 for 4:3")
        .Range(64.0f, 16384.0f)
        .ShowDefault();
    cli.Add("--record", options.record,
            "record the play of the one level checked, for shatter --replay");
    if (const std::optional<int> exitCode = cli.Parse(argc, argv)) {
        return *exitCode;
    }
    if (!all && level < 0 && bonus < 0) {
        all = true;
    }
    if (all && !options.record.empty()) {
        fmt::print(stderr, "--record records one level: give --level or --bonus\n");
        return 2;
    }

    const engine::Result<bot::LevelCatalog> catalog =
        bot::LevelCatalog::Load(options.assetsDir, "Game");
    if (!catalog) {
        fmt::print(stderr, "{}\n", catalog.Error());
        return 1;
    }
    bool allPass = true;
    int checked = 0;
    for (const bot::LevelEntry& entry : catalog->Entries()) {
        const bool isBonus = entry.kind == bot::LevelEntry::Kind::Bonus;
        if (!all && !(isBonus ? entry.index == bonus : entry.index == level)) {
            continue;
        }
        if (!entry.reachable && !options.record.empty()) {
            fmt::print(stderr,
                       "{}: unreachable levels are played by the test switch, which a "
                       "replay does not reproduce\n",
                       entry.objectPath);
            return 2;
        }
        const bot::LevelResult result = bot::LevelCheck(entry, options).Run();
        // A level the rules never play is reported, not held against the others.
        allPass = (Report(entry, result, check == "played") || !entry.reachable) && allPass;
        ++checked;
    }
    if (checked == 0) {
        fmt::print(stderr, "no such level in the scene's lists\n");
        return 2;
    }
    return allPass ? 0 : 1;
}
