/*
 * Runs a small drag-and-drop board game in which pieces are placed and scored but do not merge.
 * BuildScene makes the objects and fills in the pointers of one DemoGame, which pieces, tiles and
 * DescribeDemo then reach through g_game. FixedUpdate deals a piece whenever none is on offer;
 * dropping it on a tile calls OnDrop and then Place, which fills the cells, adds the score and
 * clears the offer so that the next step deals again. A refused piece goes back to its start when
 * the drag ends. DescribeDemo reports the same state as JSON.
 */
#include "app/web/demo_scene.h"

#include <array>
#include <string>

#include "app/web/page_state.h"
#include "core/sim_tags.h"
#include "core/store_keys.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/share.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::webdemo {

using namespace engine;

namespace {

// The tile offsets in BuildScene centre the grid with a fixed 2, half of 5 rounded down, so
// another size needs them changed too.
constexpr int kSize = 5;

class DemoGame;
// Set by Awake and cleared by OnDestroy, so it is null while no demo game lives and its users test
// it first.
DemoGame* g_game = nullptr;

// The piece on offer: one cell, or two cells side by side that a tap turns by a quarter.
class DemoPiece final : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IPointerClickHandler {
  public:
    // Levels count from 0; sprites, points and the reported state use the level plus 1.
    std::array<int, 2> levels{0, -1};  // -1: no second cell
    int quarterTurns = 0;
    Vec3 home;

    bool twoCell() const { return levels[1] >= 0; }
    // Row and column steps from the first cell to the second, for the current turn.
    std::pair<int, int> SecondOffset() const {
        // Row 0 is the top row, so a step of -1 goes up. The pair starts with the second cell on
        // the right and turns anticlockwise: after one tap, a first cell on row 2, column 2 puts
        // the second on row 1, column 2.
        static constexpr std::array<std::pair<int, int>, 4> kSteps{
            {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}};
        return kSteps[static_cast<size_t>(quarterTurns % 4)];
    }

    void OnBeginDrag(PointerEventData&) override {
        home = transform().position();
        // The dragged piece lies under the pointer; with its hits off, the tile beneath can
        // receive the drop.
        GetComponent<HitTestSwitch>()->blocksHits = false;
    }
    void OnDrag(PointerEventData& data) override {
        transform().SetPosition({data.position.x, data.position.y, 0});
    }
    void OnEndDrag(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
};

class DemoTile final : public Component, public IDropHandler {
  public:
    int row = 0, column = 0;
    int level = -1;
    void OnDrop(PointerEventData& data) override;
};

class DemoGame final : public Component {
  public:
    std::array<std::array<DemoTile*, kSize>, kSize> tiles{};
    Text* scoreText = nullptr;
    Text* bestText = nullptr;
    GameObject* startingTile = nullptr;
    GameObject* settings = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* music = nullptr;
    ParticleSystem* burst = nullptr;
    Ref<DemoPiece> offer;
    int score = 0;
    int dealt = 0;

    void Awake() override { g_game = this; }
    void OnDestroy() override {
        // Only the current game clears the pointer, so an old one destroyed after a new one has
        // awoken leaves the new one in place.
        if (g_game == this)
            g_game = nullptr;
    }
    void Start() override {
        ShowScore();
        if (music)
            music->Play();
    }
    void FixedUpdate() override {
        if (!offer)
            Deal();
    }

    void Play(const std::string& clip) {
        if (effects)
            effects->PlayOneShot(std::make_shared<AudioClip>(AudioClip{clip}));
    }

    // The stored best is written only when it is beaten: with 50 stored, a score of 50 writes
    // nothing and 60 is saved at once.
    void ShowScore() {
        int best = engine().prefs().GetInt(StoreKeys::TopScore, 0);
        if (score > best) {
            engine().prefs().SetInt(StoreKeys::TopScore, score);
            engine().prefs().Save();
            best = score;
        }
        scoreText->text = std::to_string(score);
        bestText->text = "Best " + std::to_string(best);
    }

    void Deal();

    void Share() {
        Engine& e = engine();
        int w = e.backend().ScreenWidth(), h = e.backend().ScreenHeight();
        auto target = std::make_shared<RenderTexture>(w, h, 24);
        e.mainCamera().targetTexture = target;
        e.mainCamera().Render();
        // Put back at once, so that later frames go to the screen again.
        e.mainCamera().targetTexture = nullptr;
        // ReadPixels is given no source: it reads from the active texture, which must stay set
        // until the copy is done.
        Camera::active = target;
        Texture picture(w, h, TextureFormat::RGB24);
        Camera::ReadPixels(picture, 0, 0, w, h, 0, 0);
        Camera::active = nullptr;
        if (ShareService* share = e.services().share) {
            share->ShareImage(picture);
            share->ShareText("My Tessaly score: " + std::to_string(score));
        }
    }

    // Places the piece with its first cell on tile; false when a cell would be off the board or
    // on a full tile.
    bool Place(DemoPiece& piece, DemoTile& tile) {
        // All checks come before the first change, so a refused piece leaves the board, the score
        // and the offer as they were.
        std::array<DemoTile*, 2> cells{&tile, nullptr};
        if (tile.level >= 0)
            return false;
        if (piece.twoCell()) {
            auto [dr, dc] = piece.SecondOffset();
            int r = tile.row + dr, c = tile.column + dc;
            // The range tests must come first, as they guard the index into tiles.
            if (r < 0 || r >= kSize || c < 0 || c >= kSize || tiles[r][c]->level >= 0)
                return false;
            cells[1] = tiles[r][c];
        }
        for (int i = 0; i < 2; ++i) {
            if (!cells[i])
                continue;
            DemoTile& t = *cells[i];
            t.level = piece.levels[static_cast<size_t>(i)];
            auto* image = t.gameObject().GetComponent<Image>();
            image->sprite = "piece" + std::to_string(t.level + 1);
            image->color = Color(1, 1, 1, 1);
            // Levels 1 and 2 in a pair bring 20 + 30 = 50 points.
            score += (t.level + 1) * 10;
        }
        burst->transform().SetPosition(tile.transform().position());
        burst->Play();
        Play("GamePieceDropped");
        Destroy(piece.gameObject());
        offer = {};
        ShowScore();
        return true;
    }
};

void DemoPiece::OnEndDrag(PointerEventData&) {
    // A placed piece has already been given to Destroy by Place and must not jump back to its
    // start.
    if (gameObject().markedForDestroy())
        return;
    GetComponent<HitTestSwitch>()->blocksHits = true;
    transform().SetPosition(home);
}

void DemoPiece::OnPointerClick(PointerEventData&) {
    if (!twoCell())
        return;
    // The count and the drawn rotation must change together: Place reads only the count to find
    // the second cell.
    quarterTurns = (quarterTurns + 1) % 4;
    transform().Rotate(90);
    if (g_game)
        g_game->Play("GamePieceRotate");
}

void DemoTile::OnDrop(PointerEventData& data) {
    if (!g_game || !data.pointerDrag)
        return;
    // The result of Place can be ignored, since OnEndDrag sends a refused piece home. Dragged
    // objects that are not a DemoPiece do nothing.
    if (auto* piece = data.pointerDrag->GetComponent<DemoPiece>())
        g_game->Place(*piece, *this);
}

GameObject& Rect(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size,
                 Vec2 offset = {0, 0}) {
    GameObject& obj = e.CreateObject(name, parent);
    obj.transform().PlaceAt(anchor, size, offset);
    return obj;
}

Image& AddImage(GameObject& obj, const std::string& sprite, Color color = {1, 1, 1, 1}) {
    auto& image = obj.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

Text& AddText(GameObject& obj, const std::string& text, float size, Color color) {
    auto& t = obj.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    return t;
}

GameObject& AddButton(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor,
                      Vec2 size, Vec2 offset, const std::string& icon, const std::string& id,
                      std::function<void()> action) {
    GameObject& obj = Rect(e, name, parent, anchor, size, offset);
    AddImage(obj, icon);
    obj.AddComponent<Button>().AddListener(std::move(action));
    obj.AddComponent<ControlId>().id = id;
    return obj;
}

void BuildScene(Engine& e) {
    GameObject& canvasObj = e.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    auto& scaler = canvasObj.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.SetMatchWidthOrHeight(0);
    // Added before the rest is built, so the code below can fill in its pointers. Play tests for
    // its audio source, but ShowScore uses its two texts without a test.
    auto& game = canvasObj.AddComponent<DemoGame>();

    GameObject& background = e.CreateObject("BackgroundPanel", &canvasObj);
    background.transform().Stretch();
    AddImage(background, "background", Color::Hex(0x2b2f4a));

    GameObject& board =
        Rect(e, "GameBoardPanel", &background, {0.5f, 0.5f}, {1000, 1000}, {0, 120});
    AddImage(board, "board", Color::Hex(0x3c4266)).cornerRadius = 40;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            std::string name = "TileRow" + std::to_string(r + 1) + "Column" + std::to_string(c + 1);
            // The 192 pitch leaves 12 between tiles of 180. Offsets run from -384 to 384, and y
            // falls as the row grows, so row 0 is at the top.
            GameObject& tile = Rect(e, name, &board, {0.5f, 0.5f}, {180, 180},
                                    {(c - 2) * 192.0f, (2 - r) * 192.0f});
            AddImage(tile, "tile", Color::Hex(0x4d5580)).cornerRadius = 24;
            auto& t = tile.AddComponent<DemoTile>();
            t.row = r;
            t.column = c;
            game.tiles[r][c] = &t;
        }
    }

    GameObject& score = Rect(e, "ScoreText", &background, {0.5f, 1}, {800, 140}, {0, -220});
    game.scoreText = &AddText(score, "0", 110, Color::Hex(0xffffff));
    GameObject& best = Rect(e, "BestText", &background, {0.5f, 1}, {800, 80}, {0, -110});
    game.bestText = &AddText(best, "Best 0", 56, Color::Hex(0xffd36b));

    GameObject& start = Rect(e, "StartingTile", &background, {0.5f, 0}, {400, 400}, {0, 300});
    AddImage(start, "box", Color::Hex(0x5a6399)).cornerRadius = 30;
    game.startingTile = &start;

    // The options panel: a dimmed screen and a window with a close control.
    GameObject& settings = e.CreateObject("SettingsPanel", &background);
    settings.transform().Stretch();
    AddImage(settings, "", Color(0, 0, 0, 0.55f));
    settings.AddComponent<PanelId>().id = "settings";
    GameObject& window = Rect(e, "SettingsWindow", &settings, {0.5f, 0.5f}, {860, 900});
    AddImage(window, "panel", Color::Hex(0xf4f1ea)).cornerRadius = 48;
    GameObject& title = Rect(e, "SettingsTitle", &window, {0.5f, 1}, {700, 120}, {0, -110});
    AddText(title, "Options", 80, Color::Hex(0x3c4266));
    // Share: the screen drawn off screen and read back, then the share sheet (or its stand-in).
    AddButton(e, "ShareButton", &window, {0.5f, 0.5f}, {420, 150}, {0, 60}, "button", "share",
              [&game] { game.Share(); });
    AddButton(e, "CloseButton", &window, {0.5f, 0}, {420, 150}, {0, 150}, "button", "close",
              [&settings, &game] {
                  settings.SetActive(false);
                  game.Play("BackButton");
              });
    settings.SetActive(false);
    game.settings = &settings;
    AddButton(e, "OptionsButton", &background, {1, 1}, {150, 150}, {-120, -140}, "icon_settings",
              "options", [&settings, &game] {
                  settings.SetActive(true);
                  // The options button and the burst are created after the panel, so it has to
                  // move to the end to lie above them.
                  settings.SetAsLastSibling();
                  game.Play("MenuButton");
              });

    GameObject& burst = Rect(e, "DropBurst", &background, {0.5f, 0.5f}, {10, 10});
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.count = 14;
    particles.startColor = Color::Hex(0xffe9a0);
    game.burst = &particles;

    GameObject& audio = e.CreateObject("Audio", &canvasObj);
    // Two sources, so the looping music has its own volume of 0.4 and the effects are not lowered
    // with it.
    game.effects = &audio.AddComponent<AudioSource>();
    game.music = &audio.AddComponent<AudioSource>();
    game.music->clip = std::make_shared<AudioClip>(AudioClip{"casual_02_loop"});
    game.music->loop = true;
    game.music->SetVolume(0.4f);
}

GameObject& MakeCell(Engine& e, GameObject* parent, int level, Vec2 offset) {
    GameObject& cell = Rect(e, "Cell", parent, {0.5f, 0.5f}, {180, 180}, offset);
    AddImage(cell, "piece" + std::to_string(level + 1)).cornerRadius = 24;
    return cell;
}

}  // namespace

void DemoGame::Deal() {
    ++dealt;
    Engine& e = engine();
    // Deals 3, 6, 9 and so on are pairs, as dealt is raised before the test.
    bool two = dealt % 3 == 0;
    int first = e.random().Range(0, 3);
    GameObject& holder = Rect(e, two ? "TwoPiece" : "GamePiece", startingTile, {0.5f, 0.5f},
                              two ? Vec2{372, 180} : Vec2{180, 180});
    auto& piece = holder.AddComponent<DemoPiece>();
    // Both drag handlers use this component without a null test, so the holder must have it.
    holder.AddComponent<HitTestSwitch>();
    // The holder catches the press everywhere over its cells.
    AddImage(holder, "", Color(1, 1, 1, 0));
    // In a pair the second level is above the first: a first of 1 and a draw of 0 give levels 1
    // and 2.
    piece.levels = {first, two ? first + 1 + e.random().Range(0, 2) : -1};
    if (two) {
        // Centres at -96 and 96 are 192 apart, the pitch of the board, which gives the holder its
        // width of 192 + 180 = 372.
        MakeCell(e, &holder, piece.levels[0], {-96, 0});
        MakeCell(e, &holder, piece.levels[1], {96, 0});
    } else {
        MakeCell(e, &holder, first, {0, 0});
    }
    offer = Ref<DemoPiece>(&piece);
}

void RegisterDemoScene(Engine& engine) {
    engine.RegisterScene(kDemoScene, BuildScene);
}

// Leaves state untouched when the demo is not the current scene. In the board, 0 is an empty tile
// and a piece shows its level plus 1.
void DescribeDemo(nlohmann::json& state) {
    if (!g_game || g_game->engine().sceneName() != kDemoScene)
        return;
    nlohmann::json board = nlohmann::json::array();
    for (auto& row : g_game->tiles) {
        nlohmann::json line = nlohmann::json::array();
        for (DemoTile* tile : row)
            line.push_back(tile->level >= 0 ? tile->level + 1 : 0);
        board.push_back(line);
    }
    state["board"] = board;
    state["score"] = g_game->score;
    state["best"] = g_game->engine().prefs().GetInt(StoreKeys::TopScore, 0);
    if (g_game->offer) {
        const DemoPiece& p = *g_game->offer;
        nlohmann::json levels = nlohmann::json::array({p.levels[0] + 1});
        if (p.twoCell())
            levels.push_back(p.levels[1] + 1);
        state["offer"] = {{"levels", levels},
                          {"twoCell", p.twoCell()},
                          {"rotation", p.transform().localRotationZ()},
                          {"rect", Velmora::Tessaly::web::CanvasRect(p.gameObject())}};
    } else {
        state["offer"] = nullptr;
    }
}

}  // namespace Velmora::Tessaly::webdemo
