// The debug panel's picture, drawn with Dear ImGui through a canvas so that it also keeps touches from the game.

#if QUILTMOOR_DEVELOPMENT

#include <imgui.h>

#include <cstring>

#include "engine/Time.h"
#include "engine/canvas/Graphic.h"
#include "engine/debug/DesktopDebugPanel.h"
#include "engine/input/Input.h"
#include "engine/render/image/Texture.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

constexpr float FontSize = 18;

// Runs one ImGui frame in each `Update` and keeps its picture as triangles in `_pieces`; `Draw`
// only replays them, however often it is called. `Awake` must have made the context and the font
// before either.
class DebugPanelView final : public Graphic {
public:
    void Draw(const CanvasPainter& painter) override {
        // Put back at the end, or whatever is painted next would be cut to the last piece's clip.
        const std::optional<qm::Rect> outerClip = painter.List.Clip();
        for (const Piece& piece : _pieces) {
            painter.List.SetClip(piece.Clip);
            // The font's texture serves every piece: ImGui takes its solid fills from a white spot
            // in the same atlas, so boxes and letters need no texture of their own.
            painter.List.Add({.Texture = _font.get()}, piece.Triangles);
        }
        painter.List.SetClip(outerClip);
    }

private:
    // The triangles of one ImGui draw command with the clip they need, both already in pixels
    // counted up from the bottom.
    struct Piece {
        qm::Rect Clip;
        Mesh Triangles;
    };

    /// ImGui counts down from the top.
    static Vec2 Flip(Vec2 point) { return {point.x, static_cast<float>(Screen::Height()) - point.y}; }

    void Awake() override {
        _context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // With no file name ImGui neither loads nor saves its window settings.
        io.IniFilename = nullptr;
        // ImGui looks up each of its keys in `KeysDown` through this map. The slots are the
        // numbers of `TextEdit::Action`, the same that `FeedInput` sets, so the two must change
        // together.
        io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(TextEdit::Action::Backspace);
        io.KeyMap[ImGuiKey_Enter] = static_cast<int>(TextEdit::Action::Submit);

        ImFontConfig font;
        font.SizePixels = FontSize;
        io.Fonts->AddFontDefault(&font);
        unsigned char* pixels = nullptr;
        Vec2Int size;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &size.x, &size.y);
        _font = std::make_unique<AlphaTexture>(size);
        _font->Write({0, 0}, size, {pixels, static_cast<size_t>(size.x * size.y)});
    }

    void OnDestroy() override {
        ImGui::DestroyContext(_context);
        // The area outlives the view unless it is cleared here, and the keyboard would stay on
        // after the panel has gone.
        Input::SetTypingArea(std::nullopt);
    }

    void Update() override {
        // ImGui's calls act on one global current context, so this comes before all of them.
        ImGui::SetCurrentContext(_context);
        FeedInput(ImGui::GetIO());
        ImGui::NewFrame();
        const std::function<void()> pressed = ListOptions();
        ImGui::Render();
        Tessellate(*ImGui::GetDrawData());
        // An option may do anything, such as restart the game, so it runs once the frame is over.
        if (pressed) pressed();
    }

    static void FeedInput(ImGuiIO& io) {
        const Vec2 pointer = Flip(Input::PointerPosition());
        io.DisplaySize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        // ImGui demands a time step above zero, which a paused or repeated clock reading would not
        // give.
        io.DeltaTime = std::max(Time::UnscaledDelta(), 1e-4f);
        io.MousePos = {pointer.x, pointer.y};
        // A finger arrives where it presses, and a widget must be hovered before it takes a press.
        io.MouseDown[0] = Input::TouchCount() > 0 && Input::Touches().front().Phase != TouchPhase::Began;
        io.MouseWheel = Input::Wheel();
        // Whoever asks for the wheel later in this frame reads zero, so the game does not zoom
        // while the panel scrolls.
        Input::ConsumeWheel();

        // An edit has no release of its own, so every key is lifted first and is down only in a
        // frame that reports it.
        std::memset(io.KeysDown, 0, sizeof io.KeysDown);
        for (const TextEdit& edit : Input::TextEdits()) {
            if (edit.Kind == TextEdit::Action::Insert) io.AddInputCharactersUTF8(edit.Text.c_str());
            io.KeysDown[static_cast<int>(edit.Kind)] = true;
        }
        // `NewFrame` has yet to run, so this is an earlier frame's answer, and the keyboard comes
        // on slightly after a field is entered.
        Input::SetTypingArea(io.WantTextInput ? std::optional(qm::Rect{}) : std::nullopt);
    }

    /// Gives the button that was pressed, if any.
    static std::function<void()> ListOptions() {
        std::function<void()> pressed;
        bool isOpen = true;
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Debug", &isOpen, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize);
        std::string category;
        bool isUnfolded = true;
        for (const DebugOption& option : DesktopDebugPanel::Current().Options()) {
            // A header is drawn wherever the category differs from the option before. For A, A, B
            // that is at the first and the third, so options of one category need to be added side
            // by side to share a header.
            if (std::exchange(category, option.Category) != option.Category) {
                isUnfolded = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
            }
            if (!isUnfolded) continue;
            // An option with `Run` is a button; any other is a number, and must have both `Get`
            // and `Set`.
            if (option.Run) {
                if (ImGui::Button(option.Name.c_str(), {-1, FontSize * 1.8f})) pressed = option.Run;
            } else if (int value = option.Get(); ImGui::InputInt(option.Name.c_str(), &value)) {
                option.Set(value);
            }
        }
        ImGui::End();
        // ImGui clears `isOpen` when the window's close button is pressed. Closing waits until the
        // list has been walked and the window ended.
        if (!isOpen) DesktopDebugPanel::Current().Close();
        return pressed;
    }

    void Tessellate(const ImDrawData& data) {
        _pieces.clear();
        for (const ImDrawList* list : std::span(data.CmdLists, static_cast<size_t>(data.CmdListsCount))) {
            for (const ImDrawCmd& command : list->CmdBuffer) {
                // ImGui gives left, top, right and bottom, counted down. Flipping swaps top and
                // bottom, so the lower corner takes `w` and the upper one `y`: on a screen 1000
                // high, 100 to 300 becomes 700 to 900.
                const ImVec4& clip = command.ClipRect;
                Mesh& mesh =
                    _pieces.emplace_back(Piece{{Flip({clip.x, clip.w}), Flip({clip.z, clip.y})}, {}}).Triangles;
                // Each index adds a vertex of its own, so a rectangle of four vertices and six
                // indices makes six `AddVertex` calls.
                for (const ImDrawIdx index : std::span(list->IdxBuffer.Data + command.IdxOffset, command.ElemCount)) {
                    const ImDrawVert& vertex = list->VtxBuffer[index];
                    mesh.Indices.push_back(mesh.AddVertex({Flip({vertex.pos.x, vertex.pos.y}),
                                                           {vertex.uv.x, vertex.uv.y},
                                                           std::bit_cast<Color32>(vertex.col)}));
                }
            }
        }
    }

    ImGuiContext* _context = nullptr;
    std::unique_ptr<AlphaTexture> _font;
    std::vector<Piece> _pieces;
};

}  // namespace

QM_COMPONENT(DebugPanelView);

}  // namespace qm

#endif
