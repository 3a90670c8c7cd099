/*
 * Builds a complete game for a test and lets the test play and inspect it. SetUp makes the engine,
 * hangs the local services on it and loads GameScene; after that, time moves only when a helper
 * runs frames. Input helpers find objects by name or control id, press at their screen position
 * and run the frames that handle it. Board helpers write pieces straight onto the tiles and read
 * them back as rows of characters, so a test can set a position and compare the result in the same
 * notation.
 */
#include "support/game_fixture.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "flow/interface_state.h"
#include "flow/text_keys.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "platform/settings.h"
#include "platform/widgets.h"
#include "scenes/flow_areas.h"
#include "scenes/piece_templates.h"
#include "scenes/scenes.h"
#include "scenes/services_area.h"

namespace Velmora::Tessaly {

void GameFixture::SetUp() {
    // A test may start over; the old scene's survivors must be gone before the new scene loads.
    engine.reset();
    // The backend outlives the engine when a test starts over, so sounds of the earlier game would
    // still be listed by PlayTimes.
    backend.recordedAudio().Clear();
    engine::EngineOptions options;
    options.seed = seed_;
    options.prefs = std::make_unique<engine::Prefs>();
    // The engine comes before the services, since several of them take a reference to it.
    engine = std::make_unique<engine::Engine>(backend, std::move(options));

    engine::LocalizationOptions textOptions;
    textOptions.dir = engine::AssetDir() / "i18n";
    textOptions.requiredKeys.assign(TextKeys::All.begin(), TextKeys::All.end());
    texts = std::make_unique<engine::LocalLocalization>(textOptions);
    engine::SystemOptions systemOptions;
    systemOptions.record = true;
    // Language variables come from the test's locale map, not from the machine. A name that is not
    // there gives null, as getenv does; otherwise the pointer is into the map's string and holds
    // only while that entry stays unchanged.
    systemOptions.getenv = [this](const char* name) -> const char* {
        auto it = locale.find(name);
        return it == locale.end() ? nullptr : it->second.c_str();
    };
    system = std::make_unique<engine::LocalSystemServices>(systemOptions);
    analytics = std::make_unique<engine::LocalAnalytics>(*engine, nullptr);
    review = std::make_unique<engine::LocalReviewService>(*engine);
    review->onCardShown = TagReviewCard;
    engine::Services& services = engine->services();
    services.localization = texts.get();
    services.system = system.get();
    services.analytics = analytics.get();
    services.review = review.get();
    // A copy, so filling in the application id leaves the test's own adOptions as they were.
    engine::AdNetworkOptions adNetworkOptions = adOptions;
    if (adNetworkOptions.applicationId.empty())
        adNetworkOptions.applicationId =
            engine::Settings::Game().Get(engine::setting::kAdApplicationId);
    ads = std::make_unique<engine::LocalAdNetwork>(*engine, adNetworkOptions);
    ads->onCardShown = TagAdCard;
    engine::NotificationOptions reminderOptions;
    // Device time follows the game's frames: a deviceClock of 1000 after 5 unscaled seconds reads
    // 1005. Both parts are read at each call, so a test can move deviceClock while the game runs.
    reminderOptions.clock = [this] { return deviceClock + engine->time().unscaledTime; };
    reminderOptions.desktop = false;
    notifications =
        std::make_unique<engine::LocalNotifications>(*engine, notificationStore, reminderOptions);
    // The process id keeps test processes that run side by side out of each other's folder. A
    // folder that is already set is kept.
    if (picturesDir.empty())
        picturesDir = std::filesystem::path(::testing::TempDir()) /
                      ("tessaly-pictures-" + std::to_string(::getpid()));
    share = std::make_unique<engine::LocalShare>(picturesDir, system.get());
    services.ads = ads.get();
    services.notifications = notifications.get();
    services.share = share.get();
    // Runs when the services are in place but no scene is: the last point where a test can store a
    // preference or swap a service before the scene's objects start.
    if (beforeLoad)
        beforeLoad(*engine);

    RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
}

void GameFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        engine->Frame(dt);
}

void GameFixture::Seconds(double s) {
    // Counts 60 frames to a second and rounds to the nearest: 0.4 gives 24 frames, 0.01 gives 1
    // and 0.005 gives none.
    Frames(static_cast<int>(std::lround(s * 60.0)));
}

engine::GameObject& GameFixture::Object(std::string_view name) const {
    engine::GameObject* obj = engine->Find(name);
    if (!obj) {
        ADD_FAILURE() << "no object named " << name;
        // A reference has to be returned, so a missing object ends the test here instead of
        // leaving a null to be used.
        throw std::runtime_error("missing object");
    }
    return *obj;
}

GameBoard& GameFixture::board() const {
    return *Object("GameBoardPanel").GetComponent<GameBoard>();
}

Tile& GameFixture::tile(int row, int column) const {
    return *board().GetTileAt(row, column);
}

engine::Vec2 GameFixture::CenterOf(const engine::GameObject& obj) {
    auto corners = obj.transform().GetWorldCorners();
    // The middle between two opposite corners: (100, 200) and (300, 600) give (200, 400).
    return (corners[0] + corners[2]) * 0.5f;
}

void GameFixture::Tap(const engine::GameObject& obj) {
    engine::Vec2 at = CenterOf(obj);
    Press(at);
    Release(at);
    Frames(1);
}

void GameFixture::FillTheTrash() {
    for (int use = 0; use < 2; ++use) {
        OfferSingle(PieceValue::levelTwo);
        Frames(1);
        Click("trash");
    }
    // A different starting count, or a use that did not register, shows here and not later in the
    // calling test.
    EXPECT_EQ(extra().trashNum, 10);
}

void GameFixture::Click(std::string_view controlId) {
    const engine::GameObject* found = nullptr;
    engine->ForEachObject([&](engine::GameObject& obj) {
        auto* id = obj.GetComponent<ControlId>();
        // The first control with this id that is shown wins; one on a closed panel is passed over.
        if (!found && id && id->id == controlId && obj.activeInHierarchy())
            found = &obj;
    });
    if (!found) {
        ADD_FAILURE() << "no control " << controlId << " is shown";
        return;
    }
    engine::Vec2 at = CenterOf(*found);
    // Being off the screen or covered is reported, but the tap is still made, so the test also
    // shows what it led to.
    if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(backend.ScreenWidth()) ||
        at.y > static_cast<float>(backend.ScreenHeight()))
        ADD_FAILURE() << "control " << controlId << " is off the screen (a window still moving?)";
    // A tap lands on whatever is on top; a control under another panel is not reached.
    engine::GameObject* hit = engine->input().Raycast(at);
    // The ray may hit a child of the control, such as its label, which counts as the control.
    if (!hit || !hit->IsSelfOrDescendantOf(found))
        ADD_FAILURE() << "control " << controlId << " is covered by "
                      << (hit ? hit->name : std::string("nothing that takes taps"));
    Tap(*found);
}

std::vector<std::string> GameFixture::Panels() const {
    return OpenPanels(*engine);
}

void GameFixture::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    Press(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the piece goes a quarter of the way each time and the last move lands on
        // the target itself, before the release. With 0 frames the loop is skipped, and so is the
        // division.
        float f = static_cast<float>(i) / static_cast<float>(frames);
        Move(from + (to - from) * f);
        Frames(1);
    }
    Release(to);
    Frames(1);
}

GamePiece& GameFixture::CreatePiece(PieceValue value) {
    // Under the canvas, as a dealt piece is, so that it is drawn and hit like one.
    engine::GameObject& obj =
        engine->Instantiate(SinglePieceTemplate(), {540, 300, 0}, &Object("Canvas"));
    // The canvas's scale, as the generator does for a dealt piece: kept from the screen, the
    // piece would be too large on a screen smaller than the design's.
    obj.transform().localScale = {1, 1, 0};
    GamePiece& piece = *obj.GetComponent<GamePiece>();
    piece.InitialPieceValue(value);
    return piece;
}

// Links the piece and tile both ways, as child object and as the tile's gamePiece, which Board
// reads. The position is set after the change of parent, which keeps the piece where it was on the
// screen. The tile should be empty: its gamePiece is overwritten without a look at the old one.
void GameFixture::PutOnTile(GamePiece& piece, int row, int column, int idNum) {
    Tile& t = tile(row, column);
    piece.gameObject().SetParent(&t.gameObject(), true);
    t.gamePiece = &piece;
    piece.CenterImage();
    piece.transform().SetPosition(t.transform().position());
    piece.SetIsGamePieceDraggable(false);
    piece.idNum = idNum;
}

GamePiece& GameFixture::PlacePiece(int row, int column, PieceValue value, int idNum) {
    GamePiece& piece = CreatePiece(value);
    Frames(1);
    PutOnTile(piece, row, column, idNum);
    return piece;
}

int GameFixture::PlaceBoard(const BoardRows& rows, int firstId) {
    struct Pending {
        GamePiece* piece;
        int row, column;
    };
    // All pieces are made first and put on their tiles after one shared frame, so no frame runs
    // with the board half filled and a full board costs no more time than one piece.
    std::vector<Pending> pending;
    for (int r = 0; r < static_cast<int>(rows.size()) && r < NUM_OF_TILES_PER_LINE; ++r) {
        const std::string& line = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(line.size()) && c < NUM_OF_TILES_PER_LINE; ++c) {
            char ch = line[static_cast<size_t>(c)];
            // Only '1' to '7' make a piece, '3' through index 2. Any other character leaves its
            // tile as it is and does not empty it.
            if (ch < '1' || ch > '7')
                continue;
            pending.push_back({&CreatePiece(FromIndex(ch - '1')), r, c});
        }
    }
    Frames(1);
    // Ids run on row by row, and the next free one is returned: three pieces from 10 get 10, 11
    // and 12, and the result is 13 for a following call.
    int id = firstId;
    for (const Pending& p : pending)
        PutOnTile(*p.piece, p.row, p.column, id++);
    return id;
}

GeneratePieces& GameFixture::generator() const {
    return *Object("Canvas").GetComponent<GeneratePieces>();
}

GameSession& GameFixture::session() const {
    return *engine::Instance<GameSession>();
}

ExtraManager& GameFixture::extra() const {
    return *engine::Instance<ExtraManager>();
}

engine::GameObject& GameFixture::startingTile() const {
    return *generator().startingTile;
}

engine::GameObject* GameFixture::Offer() const {
    // Found by its index among the starting tile's children, so a change in their order breaks
    // this.
    return startingTile().GetChild(2);
}

GamePiece& GameFixture::OfferSingle(PieceValue value) {
    // Comes before the deal, so that it cannot act on the piece dealt here.
    extra().KillOneBox();
    return *generator().DealSinglePiece(value).GetComponent<GamePiece>();
}

TwoPiece& GameFixture::OfferPair(PieceValue first, PieceValue second) {
    extra().KillOneBox();
    return *generator().DealTwoPiece(first, second).GetComponent<TwoPiece>();
}

// A place to drop a piece outside the board; it needs some room to the left. With the board's edge
// at 60, x is 30.
engine::Vec2 GameFixture::OffBoard() const {
    auto corners = Object("GameBoardPanel").transform().GetWorldCorners();
    // Halfway between the screen's left edge and the board, level with the board's middle.
    return {corners[0].x / 2, (corners[0].y + corners[1].y) / 2};
}

BoardRows GameFixture::Board() const {
    BoardRows rows;
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        std::string line;
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            const Tile& t = tile(r, c);
            // The reverse of PlaceBoard's digits. One character is enough because levels stay
            // below ten.
            line +=
                t.gamePiece ? static_cast<char>('0' + LevelNumber(t.gamePiece->pieceValue)) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

// Lets a test write only the rows that matter: on a five by five board {"12"} becomes "12..." and
// four rows of dots. Longer input is cut to the board's size.
BoardRows GameFixture::Padded(BoardRows rows) {
    rows.resize(NUM_OF_TILES_PER_LINE);
    for (std::string& line : rows)
        line.resize(NUM_OF_TILES_PER_LINE, '.');
    return rows;
}

std::vector<double> GameFixture::PlayTimes(std::string_view clip) {
    std::vector<double> times;
    for (const engine::PlayedSound& s : backend.recordedAudio().played())
        if (s.clip == clip)
            times.push_back(s.time);
    return times;
}

// Looks at direct children only; a picture deeper down is not counted.
int CountChildrenWithPicture(const engine::GameObject& obj, std::string_view picture) {
    int n = 0;
    for (const auto& child : obj.children()) {
        auto* image = child->GetComponent<engine::Image>();
        if (image && image->sprite == picture)
            ++n;
    }
    return n;
}

}  // namespace Velmora::Tessaly
