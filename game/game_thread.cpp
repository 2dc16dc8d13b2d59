// The whole game as the player meets it: title screen, floors, game over and the ending, for ever.
#include "game/game_thread.h"

#include <cstdio>

#include "game/floor_generator.h"
#include "game/game_calls.h"
#include "game/new_game.h"
#include "game/play_screen.h"
#include "game/player_turn.h"
#include "screen/primitives.h"
#include "screen/text_console.h"

namespace krast {

namespace {

// PlayFloors raises the number before it compares, so floors up to 16 are played and 17 is never
// generated; floorMonsterTypes has no row for it.
constexpr int16_t kEndingFloor = 17;

void LoadSounds(Game& game) {
    char name[32];
    // No slot number is passed, so the order of these loads matters: counted from 0, TEND.WAV
    // comes after the fourteen numbered files, as 14, the slot Ending loops.
    for (int n = 0; n <= 13; ++n) {
        std::snprintf(name, sizeof name, "SOUND/T%03d.wav", n);
        LoadSound(game, name);
    }
    LoadSound(game, "SOUND/TEND.WAV");
}

void Reached(Game& game, EntryPoint point) {
    if (game.entryWatcher) game.entryWatcher->AtEntryPoint(game, point);
}

// The title's wait for a key press, entered at its top; then the start jingle.
void TitleWait(Game& game) {
    // Told before the first poll, so a game entered here again runs the whole wait from its start.
    Reached(game, EntryPoint::TitleWait);
    WaitKeyPress(game);
    PlaySoundWait(game, 2);
}

// The turns of the floor being played, each pass entered at its top. True when the game is lost.
bool PlayTurns(Game& game) {
    for (;;) {
        Reached(game, EntryPoint::TurnTop);
        // Life is looked at only at the top of a pass, so a hero who dies during a turn that
        // doesn't end the floor is found here on the next pass, also when the game is entered
        // again at this point.
        if (game.state.life == 0) {
            GameOver(game);
            return true;
        }
        // A true result ends this floor with the game still on; PlayFloors then goes to the next
        // one.
        if (PlayerTurn(game)) return false;
    }
}

}  // namespace

void TitleScreen(Game& game) {
    Screen& screen = game.screen;
    SelectTextColor(screen, 15);
    ClearScreen(screen);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x)
            DrawTile(screen, Wall, static_cast<int16_t>(16 * x), static_cast<int16_t>(16 * y));
    }
    DrawLogo(screen, 62, 62);
    PrintAt(screen, 11, 4, "RANDOM DUNGEON RPG");
    PrintAt(screen, 14, 7, "THE KRAST OF");
    PrintAt(screen, 7, 20, "REMADE 2026 BY THE KRAST TEAM");
    PrintAt(screen, 8, 22, "PUSH SPACE KEY TO START!");
    // Shows the finished title before the entry point is passed. TitleWait draws nothing itself,
    // so whoever enters there relies on the title being in the screen already.
    WaitFrame(game);
    TitleWait(game);
}

void GameOver(Game& game) {
    SelectTextColor(game.screen, 4);
    PrintAt(game.screen, 8, 9, "GAME OVER");
    PlaySound(game, 3);
    WaitKeyPress(game);
}

namespace {

struct CreditLine {
    const char* text;
    int16_t colour;
    int blankLinesAfter;
};

constexpr CreditLine kCredits[] = {
    {"            CONGRATURATION!!", 4, 6},      {"           YOU DESTROY MORVEX", 15, 6},
    {"           THIS STORY IS OVER", 15, 6},    {"         THANK YOU FOR PLAYING!", 2, 11},
    {"              PRESENTED BY", 14, 3},       {"           ZOPPERIN GAMES 1998", 14, 4},
    {"           SEE YOU NEXT GAME !!", 14, 12},
};

}  // namespace

void Ending(Game& game) {
    Screen& screen = game.screen;
    SelectTextColor(screen, 15);
    PlaySoundLoop(game, 14);
    ClearScreen(screen);
    PrintAt(screen, 1, 25, "");
    for (const CreditLine& line : kCredits) {
        SelectTextColor(screen, line.colour);
        PrintText(screen, line.text);
        // Each line, blank or not, is held for four ticks: the 7 texts and 48 blank lines take 220
        // ticks, about 12 seconds at 55 ms each.
        WaitFourFrames(game);
        // Compares addresses, which works only because the loop variable is a reference; a copy
        // would never match the first entry.
        if (&line == &kCredits[0]) SelectTextColor(screen, 15);  // the blank lines after the first are white
        for (int i = 0; i < line.blankLinesAfter; ++i) {
            PrintText(screen, "");
            WaitFourFrames(game);
        }
    }
    PrintAt(screen, 13, 23, "PUSH SPACE KEY");
    WaitKeyPress(game);
    // The music was started as a loop, so it has to be stopped before the title returns.
    StopSound(game);
}

void PlayFloors(Game& game) {
    GameState& s = game.state;
    for (;;) {
        // Raised first, so floorNo on entry is the last floor finished. That lets GameThreadFrom
        // call this after the turns of a floor already under way.
        ++s.floorNo;
        if (s.floorNo == kEndingFloor) {
            Ending(game);
            return;
        }
        GenerateFloor(s);
        DrawFloorFrame(game);
        DrawPlayScreen(game);
        if (PlayTurns(game)) return;
    }
}

void PlayGame(Game& game) {
    SetNewGameValues(game.state);
    PlayFloors(game);
}

namespace {

[[noreturn]] void TitlesAndGames(Game& game) {
    for (;;) {
        TitleScreen(game);
        PlayGame(game);
    }
}

}  // namespace

void GameThread(Game& game) {
    LoadSounds(game);
    TitlesAndGames(game);
}

void GameThreadFrom(Game& game, EntryPoint point) {
    // Sounds are loaded here as well, since an entry in mid-game skips GameThread.
    LoadSounds(game);
    switch (point) {
        case EntryPoint::TitleWait:
            TitleWait(game);
            PlayGame(game);
            break;
        case EntryPoint::TurnTop:
            // The floor in the state is played on as it stands, without being generated again. If
            // floor 5 is finished, PlayFloors goes on with 6; if the game is lost, the title
            // follows.
            if (!PlayTurns(game)) PlayFloors(game);
            break;
    }
    TitlesAndGames(game);
}

}  // namespace krast
