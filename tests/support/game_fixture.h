// A test fixture that runs the real game scene headless on the virtual clock.
//
// SetUp builds "GameScene" on a 1080 x 1920 headless screen with a seeded engine and an
// in-memory store; the scene starts a new game of its own. Tests then advance frames of 1/60 s,
// inject pointer input through the real event system, set pieces on tiles the way a drop does,
// and read back the board, the log and the sounds that were played.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_session.h"
#include "core/piece_value.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/sim/ad_network.h"
#include "platform/sim/local_analytics.h"
#include "platform/sim/local_localization.h"
#include "platform/sim/local_notifications.h"
#include "platform/sim/local_review.h"
#include "platform/sim/local_share.h"
#include "platform/sim/local_system.h"

namespace Velmora::Tessaly {

// The board as five rows, top row first: '.' for an empty tile, '1'..'7' for a piece's level.
using BoardRows = std::vector<std::string>;

class GameFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit GameFixture(uint64_t seed = 1) : seed_(seed) {
#ifdef TESSALY_SOURCE_DIR
        // The texts and settings of the source tree, also when a test program runs by hand.
        engine::SetAssetDir(TESSALY_SOURCE_DIR "/data");
#endif
    }
    // Builds the scene; a test may call it again to start over on a fresh engine.
    void SetUp() override;

    // --- time
    // Runs n frames of dt seconds each.
    void Frames(int n, float dt = kFrame);
    // Runs as many 1/60 s frames as make up s seconds (rounded to the nearest frame).
    void Seconds(double s);
    // The engine's scaled time.
    double Now() const {
        return engine->time().time;
    }

    // --- the scene
    // The object of that name; fails the test when there is none.
    engine::GameObject& Object(std::string_view name) const;
    GameBoard& board() const;
    Tile& tile(int row, int column) const;

    // --- pointer input (screen pixels, origin lower left), processed by the next frame
    static engine::Vec2 CenterOf(const engine::GameObject& obj);
    void Press(engine::Vec2 at) {
        engine->input().Press(at);
    }
    void Move(engine::Vec2 to) {
        engine->input().Move(to);
    }
    void Release(engine::Vec2 at) {
        engine->input().Release(at);
    }
    // Press and release on obj's centre, then one frame.
    void Tap(const engine::GameObject& obj);
    // Press at from, move to `to` in `frames` steps (one frame each), release there, one frame.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);

    // --- pieces
    // A single piece from the real template with its level shown (as dealt), a child of
    // "Canvas" at the centre of the offer band.
    GamePiece& CreatePiece(PieceValue value);
    // Puts an existing piece on the tile as a drop does: parent, centre, draggable off, stamp.
    void PutOnTile(GamePiece& piece, int row, int column, int idNum);
    // Creates a piece, lets it start (one frame, as a dealt piece is on offer for a frame at
    // least) and puts it on the tile with the stamp.
    GamePiece& PlacePiece(int row, int column, PieceValue value, int idNum);
    // Places pieces by rows of '1'..'7' ('.' or ' ' for none), stamped 1, 2, 3 ... in reading
    // order starting at firstId; one frame passes for all of them. Returns the next free stamp.
    int PlaceBoard(const BoardRows& rows, int firstId = 1);
    // The board as it reads now.
    BoardRows Board() const;
    // rows completed to five rows of five with '.', to compare with Board().
    static BoardRows Padded(BoardRows rows);

    // The game in progress: score, dealt cells, the dragged object.
    GameSession& session() const;

    // --- the piece on offer
    GeneratePieces& generator() const;
    ExtraManager& extra() const;
    engine::GameObject& startingTile() const;
    // The piece on offer (the starting tile's child at index 2), or null.
    engine::GameObject* Offer() const;
    // Throws the piece on offer away and deals a single piece / a two-cell piece of these
    // levels as the generator deals; the returned piece starts with the next frame.
    GamePiece& OfferSingle(PieceValue value);
    TwoPiece& OfferPair(PieceValue first, PieceValue second);
    // The screen centre of the tile.
    engine::Vec2 TileCentre(int row, int column) const {
        return CenterOf(tile(row, column).gameObject());
    }
    // A screen point off the board that no drop handler covers.
    engine::Vec2 OffBoard() const;
    // Drags the object from its centre to `to` over six frames and releases there.
    void DragObject(const engine::GameObject& obj, engine::Vec2 to) {
        Drag(CenterOf(obj), to, 6);
    }

    // --- what was heard and logged
    engine::RecordingAudio& audio() {
        return backend.recordedAudio();
    }
    // The times (unscaled seconds) at which the clip was played.
    std::vector<double> PlayTimes(std::string_view clip);
    // Number of error lines whose text equals text.
    int Errors(std::string_view text) const {
        return log.Count(engine::LogLevel::Error, text);
    }

    // --- the local services the scene runs with (made afresh by every SetUp)
    // The device's locale variables (LANG, LC_ALL, ...) the system services read.
    std::map<std::string, std::string> locale{{"LANG", "en_US.UTF-8"}};
    // Runs after the services are in place and before the scene loads (stored keys, failures).
    std::function<void(engine::Engine&)> beforeLoad;
    // Taps the control with that simulator name (ControlId), which must be shown and on top;
    // one frame.
    void Click(std::string_view controlId);
    // The open panels' names, in drawing order.
    std::vector<std::string> Panels() const;
    // Throws two pieces away through the trash control, which leaves it full (its counter at 10).
    void FillTheTrash();

    engine::HeadlessBackend backend{1080, 1920};
    // --- the local services the scene runs with (made afresh by every SetUp)
    // What the ad network of the next SetUp is made with (load latency, fill, video length).
    engine::AdNetworkOptions adOptions;
    // The pending reminders: kept across SetUp calls, as the data folder's file is across runs.
    std::shared_ptr<engine::MemoryNotificationStore> notificationStore =
        std::make_shared<engine::MemoryNotificationStore>();
    // The device's clock for the reminders, in seconds since 1970, less the engine's time: time
    // that passes while the game is suspended in the background is added here.
    double deviceClock = 1.7e9;
    // Where the share sheet writes pictures (made when one is shared).
    std::filesystem::path picturesDir;

    engine::LogCapture log;
    // Declared before the engine so that they outlive its scenes.
    std::unique_ptr<engine::LocalLocalization> texts;
    std::unique_ptr<engine::LocalSystemServices> system;
    std::unique_ptr<engine::LocalAnalytics> analytics;
    std::unique_ptr<engine::LocalReviewService> review;
    std::unique_ptr<engine::LocalAdNetwork> ads;
    std::unique_ptr<engine::LocalNotifications> notifications;
    std::unique_ptr<engine::LocalShare> share;
    std::unique_ptr<engine::Engine> engine;

  private:
    uint64_t seed_;
};

// Number of direct children of obj whose Image shows the picture.
int CountChildrenWithPicture(const engine::GameObject& obj, std::string_view picture);

}  // namespace Velmora::Tessaly
