// What the rules and the pieces tell the layers above them (audio, interface, services). They
// emit with engine::Emit(GameEvents::X{...}); a component of a higher layer hears with
// Subscribe<GameEvents::X>(...) in its Awake. Each is delivered at once, in the frame and at the
// point of the emit, so sounds, the score line and panels keep the game's order.
#pragma once

namespace Velmora::Tessaly::GameEvents {

// A sound of the game's table (core/sound_names.h), played once at once:
// PlaySoundEffect(name, true, 0). Heard by SoundManager.
struct SoundWanted {
    const char* name;
};

// The running score changed to score (points were earned, or a game was resumed). Heard by
// UIManager (the score line).
struct ScoreChanged {
    int score;
};

// The board is full and nothing is left to merge: first ShotWanted (TakeShot starts a capture
// of the screen), then GameEnded (UIManager opens the game-over panel).
struct ShotWanted {};
struct GameEnded {};

// A piece was dealt onto the starting tile: one cell, or a pair (which starts unturned). Heard by
// UIManager (the box or the pair of boxes behind it).
struct PieceDealt {
    bool pair;
};

// A dragged piece, pair, bomb or power-up went back where it came from: the drop was refused (or
// let go where nothing takes it). Heard by MoveNarrator.
struct DropRefused {};

// The pair on offer turned by -90 degrees. Heard by UIManager (the pair of boxes turns along).
struct PairTurned {};

// The player asked a tool for a rewarded video: to empty the full trash, or for a new bomb.
// Heard by RAD; nobody hearing it means the scene has no rewarded videos.
struct VideoWanted {
    enum class Reward { Clear, Bomb };
    Reward reward;
};

}  // namespace Velmora::Tessaly::GameEvents
