// A verdict on a demo, from its replay's report and final state.
#include "demo/run_verdict.h"

#include "base/sha256.h"
#include "game/state_dump.h"

namespace krast {

// Writes the verdict line by line from a finished report, then hashes the final state's dump. One
// pass over the games writes their lines and notes the deepest floor and the first ending for the
// lines after it. The bytes are the result: another word, space or order of lines gives a
// different block for the same demo. The report and the final game must come from the same replay,
// since nothing here compares them.
std::string RunVerdict(const std::string& checker, const RunReport& report,
                       const std::vector<std::string>& notes, const Game& finalGame) {
    const auto number = [](uint64_t n) { return std::to_string(n); };
    std::string block = "krast verdict 1\nchecked by: " + checker + "\nkey reads: " + number(report.reads) +
                        "\nticks: " + number(report.ticks) + " (" + GameTime(report.ticks) +
                        " of game time)\n" + "games: " + number(report.games.size()) + "\n";
    int16_t deepest = 0;
    const GameReport* ending = nullptr;
    for (size_t g = 0; g < report.games.size(); ++g) {
        const GameReport& game = report.games[g];
        if (game.deepestFloor > deepest) deepest = game.deepestFloor;
        block += "game " + number(g + 1) + ": ";
        switch (game.end) {
            case GameEnd::GameOver:
                block += "game over on floor " + std::to_string(game.endFloor);
                break;
            case GameEnd::Ending:
                block += "the ending, in " + GameTime(game.ticks) + " of game time";
                // Keeps the first ending, even if a later one was quicker.
                if (!ending) ending = &game;
                break;
            case GameEnd::Playing:
                block += "still playing on floor " + std::to_string(game.endFloor) + " at the demo's end";
                break;
        }
        // The second number is the count of reads at the game's end: a start at 10 with 5 reads
        // gives "10 to 15".
        block += " (reads " + number(game.firstRead) + " to " + number(game.firstRead + game.reads) + ")\n";
    }
    block += "deepest floor: " + std::to_string(deepest) + "\n";
    block +=
        "ending: " +
        (ending ? "reached in " + GameTime(ending->ticks) + " of game time" : std::string("not reached")) +
        "\n";
    block += "notes:" + std::string(notes.empty() ? " none\n" : "\n");
    for (const std::string& note : notes) block += "  " + note + "\n";
    block += "final state: sha256 " + Sha256Hex(StateDump(finalGame.state, finalGame.log).dump()) + "\n";
    return block;
}

}  // namespace krast
