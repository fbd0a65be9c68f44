/*
 * Draws a debug overlay of three ImGui windows over the game (object tree, selected object, frame
 * timings) and keeps the input meant for it from the game. Two hooks drive it: the window calls
 * Filter for each event, and the renderer calls Draw for the overlay. They share the visible flag
 * and the window boxes, which Draw records and Filter tests presses against. Clicking a tree row
 * sets the selection that the second window shows and edits, directly in the live objects. Frame
 * times are added at each frame's end, even while the overlay is hidden.
 */
#include "engine/inspector/Inspector.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/window/DesktopRuntime.h"

namespace engine {

namespace {

// Starting layout in window points, the unit of ImGui's display size here and of SDL's mouse
// positions.
constexpr float kMargin = 8.0f;
constexpr float kTreeWidth = 320.0f;
constexpr float kPanelWidth = 380.0f;
constexpr float kTimingsHeight = 270.0f;
const ImVec4 kInactiveText(0.55f, 0.55f, 0.55f, 1.0f);

bool IsEsContext() {
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    return profile == SDL_GL_CONTEXT_PROFILE_ES;
}

}  // namespace

// Returns null on an OpenGL ES context, so callers must allow for having no inspector. The check
// comes before construction because the constructor starts ImGui's renderer with a desktop GLSL
// version, which ES does not accept.
Inspector* Inspector::Install(World& world, DesktopRuntime& desktop) {
    SHATTER_ASSERT(desktop.Render() != nullptr, "attach the desktop's renderer first");
    if (IsEsContext()) {
        Log::Warning("inspector: not available on an OpenGL ES context; F1 does nothing");
        return nullptr;
    }
    return &world.AddSystem(std::make_unique<Inspector>(world, desktop));
}

Inspector::Inspector(World& world, DesktopRuntime& desktop)
    : world_(world), desktop_(desktop), filter_(std::make_unique<ImGuiTextFilter>()) {
    IMGUI_CHECKVERSION();
    // The context must exist before the IO, style and backend calls below, which all act on the
    // current context.
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout is fixed at each start; nothing is written
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.94f;
    ImGui_ImplSDL2_InitForOpenGL(desktop_.Window().Handle(), nullptr);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Both hooks capture this, so the inspector must stay at the same address while they are set.
    desktop_.Window().SetEventFilter([this](const SDL_Event& event) { return Filter(event); });
    desktop_.Render()->SetOverlay([this] { Draw(); });
}

// The window outlives the world and must stop calling in. The render system's overlay hook
// is left alone: that system belongs to the same world, may already be gone, and draws no
// frame once the world's subsystems are being destroyed.
Inspector::~Inspector() {
    desktop_.Window().SetEventFilter({});
    // The backends keep their data in the ImGui context, so they shut down before it is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

// Tests a point in window points against the boxes of the last frame drawn. They are kept while
// the overlay is hidden, so callers check visible_ as well. Right and bottom edges count as
// outside.
bool Inspector::IsOverOverlay(Vec2 p) const {
    return std::any_of(windows_.begin(), windows_.end(), [p](const Box& b) {
        return p.x >= b.min.x && p.x < b.max.x && p.y >= b.min.y && p.y < b.max.y;
    });
}

void Inspector::OnFrameEnd() {
    // Unscaled time, so slowing or pausing the game does not distort the graph. A frame of 0.02 s
    // is stored as 20 ms.
    history_.Add(world_.Time().UnscaledDeltaTime() * 1000.0f);
}

// Tells whether the overlay took this finger's press, and forgets the finger on release so that a
// later touch with the same id starts afresh.
bool Inspector::KeepsFinger(int64_t fingerId, bool release) {
    const auto held = std::find(heldFingers_.begin(), heldFingers_.end(), fingerId);
    if (held == heldFingers_.end()) {
        return false;
    }
    if (release) {
        heldFingers_.erase(held);
    }
    return true;
}

// Decides, event by event, whether the overlay keeps an event from the game. A press the
// overlay takes keeps its drag and release too, even if the overlay closes meanwhile, so
// the game never sees half a gesture.
bool Inspector::Filter(const SDL_Event& event) {
    const bool isKey = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    // F1 is handled before anything else and its release is swallowed too, so the game never sees
    // the key. Ignoring repeats stops the overlay from flickering while F1 is held.
    if (isKey && event.key.keysym.scancode == SDL_SCANCODE_F1) {
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            visible_ = !visible_;
            if (!visible_) {
                SDL_SetCursor(SDL_GetDefaultCursor());  // not left as a panel's resize arrow
            }
        }
        return true;
    }
    if (visible_) {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    // ImGui works out its capture flags in NewFrame, so here they describe the last frame drawn,
    // not this event.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const Vec2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Mouse events SDL makes from touches do not move pointer_, which stands for the real
            // mouse when keys are routed below.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                pointer_ = p;
            }
            // The box test also catches a press on a panel that the capture flag has not caught up
            // with. The limit of 32 keeps the shift within the mask: the left button, number 1,
            // sets bit value 2.
            if (visible_ && event.button.button < 32 && (io.WantCaptureMouse || IsOverOverlay(p))) {
                heldButtons_ |= 1u << event.button.button;
                return true;
            }
            return false;
        }
        case SDL_MOUSEBUTTONUP: {
            // A button past the mask gives 0, so its release goes to the game, as its press did.
            const uint32_t bit = event.button.button < 32 ? 1u << event.button.button : 0u;
            const bool kept = (heldButtons_ & bit) != 0;
            heldButtons_ &= ~bit;
            // Visibility plays no part here: the release follows its press even if F1 closed the
            // overlay in between.
            return kept;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                pointer_ =
                    Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            // Motion is withheld only while a button the overlay took is down; plain hovering over
            // a panel still reaches the game.
            return heldButtons_ != 0;
        case SDL_MOUSEWHEEL:
            return visible_ && io.WantCaptureMouse;
        case SDL_FINGERDOWN: {
            int w = 0;
            int h = 0;
            // Finger positions are fractions of the window, while the boxes are in window points:
            // 0.5 across a window 1280 wide is 640.
            SDL_GetWindowSize(desktop_.Window().Handle(), &w, &h);
            const Vec2 p(event.tfinger.x * static_cast<float>(w),
                         event.tfinger.y * static_cast<float>(h));
            if (visible_ && IsOverOverlay(p)) {
                heldFingers_.push_back(event.tfinger.fingerId);
                return true;
            }
            return false;
        }
        case SDL_FINGERMOTION:
            return KeepsFinger(event.tfinger.fingerId, false);
        case SDL_FINGERUP:
            return KeepsFinger(event.tfinger.fingerId, true);
        case SDL_KEYDOWN: {
            const int code = event.key.keysym.scancode;
            // Codes outside the table of held keys cannot be tracked, so they go to the game on
            // press and release alike.
            if (code < 0 || code >= kKeySlots) {
                return false;
            }
            // Keys pressed with the mouse over the overlay, or while a field is typed in, are
            // the overlay's; the back key is the game's whatever the overlay is doing.
            const bool overlayKeys = io.WantCaptureKeyboard || IsOverOverlay(pointer_);
            if (visible_ && overlayKeys && code != SDL_SCANCODE_ESCAPE) {
                heldKeys_.set(code);
            }
            // A key already taken stays taken, so its repeats remain the overlay's after the
            // pointer has left the panel or the overlay has closed.
            return heldKeys_.test(code);
        }
        case SDL_KEYUP: {
            const int code = event.key.keysym.scancode;
            // A release goes where its press went. Otherwise a key pressed in the game and let go
            // over a panel would stay down for the game.
            if (code < 0 || code >= kKeySlots || !heldKeys_.test(code)) {
                return false;
            }
            heldKeys_.reset(code);
            return true;
        }
        case SDL_TEXTINPUT:
            return visible_ && io.WantTextInput;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Otherwise the last position over a panel would go on claiming keys after the
                // mouse had left the window.
                pointer_ = Vec2(-1.0f);
            }
            return false;
        default:
            return false;
    }
}

// Builds and renders one overlay frame; while hidden it does no ImGui work. The two backends must
// start their frames before ImGui::NewFrame, and all widgets must come between that and
// ImGui::Render.
void Inspector::Draw() {
    if (!visible_) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The windows can be moved and resized, so each one adds its box again as it is drawn.
    windows_.clear();
    // Must come before DrawObjects, which lists these rows, and DrawTimings, which counts them.
    tree_.Rebuild(world_);
    DrawObjects();
    DrawSelected();
    DrawTimings();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Counted after the windows are built, so the number DrawTimings shows is that of the previous
    // drawn frame.
    overlayDrawCalls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        overlayDrawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

// Records the box of the current ImGui window, so it has to be called between Begin and End. The
// callers do so even when the window is collapsed, since its title bar still takes presses.
void Inspector::RememberWindow() {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    windows_.push_back({Vec2(pos.x, pos.y), Vec2(pos.x + size.x, pos.y + size.y)});
}

void Inspector::DrawObjects() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // With no settings file, the first-use position and size apply once per run; after that the
    // user's own moves stand.
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kTreeWidth, display.y - 2 * kMargin), ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("Objects");
    RememberWindow();
    // ImGui needs End after each Begin, even one that returns false, so the early exits call it
    // too.
    if (!open) {
        ImGui::End();
        return;
    }
    ImGuiTextFilter& filter = *filter_;
    filter.Draw("find", -40.0f);
    ImGui::Separator();
    ImGui::BeginChild("tree");
    // Filtering shows matches as a flat list: each row becomes a leaf, nothing is pushed, and a
    // match shows even if its parent is closed.
    const bool filtering = filter.IsActive();
    int openDepth = 0;        // tree nodes pushed
    int skipBelow = INT_MAX;  // rows deeper than this are inside a closed node
    // Rows must come depth first, parents before children, since nesting is rebuilt from depth
    // alone. If a row at depth 1 is closed, skipBelow becomes 1 and rows at depth 2 or more are
    // passed over until the next row at depth 1 or less.
    for (const InspectorTree::Row& row : tree_.Rows()) {
        if (row.depth > skipBelow) {
            continue;
        }
        skipBelow = INT_MAX;
        GameObject* object = row.object.Get();
        if (filtering && (!object || !filter.PassFilter(row.label.c_str()))) {
            continue;
        }
        // Closes the nodes this row is not inside. After an open node at depth 2, openDepth is 3;
        // a next row at depth 1 pops twice.
        while (!filtering && openDepth > row.depth) {
            ImGui::TreePop();
            --openDepth;
        }
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow |
                                   ImGuiTreeNodeFlags_OpenOnDoubleClick |
                                   ImGuiTreeNodeFlags_SpanAvailWidth;
        const bool leaf = filtering || !row.hasChildren;
        if (leaf) {
            // A leaf pushes nothing even when it counts as open, so it needs no matching TreePop.
            flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        }
        // Rows without an object start expanded. They cannot be selected and are left out while
        // filtering.
        if (!object) {
            flags |= ImGuiTreeNodeFlags_DefaultOpen;
        }
        // The null test matters: with nothing selected, a row without an object would otherwise
        // compare equal and be highlighted.
        if (object && object == selected_.Get()) {
            flags |= ImGuiTreeNodeFlags_Selected;
        }
        if (!row.activeInHierarchy) {
            ImGui::PushStyleColor(ImGuiCol_Text, kInactiveText);
        }
        // Grey text marks a row inactive for whatever reason; the suffix appears only when the
        // object's own flag is off.
        const char* suffix = row.activeSelf ? "" : "  (inactive)";
        const bool nodeOpen =
            object ? ImGui::TreeNodeEx(object, flags, "%s%s", row.label.c_str(), suffix)
                   : ImGui::TreeNodeEx(row.label.c_str(), flags, "%s", row.label.c_str());
        if (!row.activeInHierarchy) {
            ImGui::PopStyleColor();
        }
        // A click that opens or closes the node leaves the selection as it was.
        if (object && ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
            selected_.Reset(object);
        }
        if (!leaf) {
            if (nodeOpen) {
                openDepth = row.depth + 1;
            } else {
                skipBelow = row.depth;
            }
        }
    }
    // Pops what the last rows left open, as ImGui needs its pushes and pops balanced before
    // EndChild.
    while (openDepth > 0) {
        ImGui::TreePop();
        --openDepth;
    }
    ImGui::EndChild();
    ImGui::End();
}

void Inspector::DrawSelected() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - kPanelWidth - kMargin, kMargin),
                            ImGuiCond_FirstUseEver);
    // Leaves room for the timings window below. On a display 1080 high this one is 786 high, from
    // 8 to 794, and the timings start at 802, one margin further down.
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, display.y - kTimingsHeight - 3 * kMargin),
                             ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("Selected");
    RememberWindow();
    // Looked up again each frame and null when there is no object to show, so no raw pointer is
    // kept between frames.
    GameObject* object = selected_.Get();
    if (!open || !object) {
        if (open) {
            ImGui::TextDisabled("Click an object in the tree.");
        }
        ImGui::End();
        return;
    }
    ImGui::TextUnformatted(object->Path().c_str());
    ImGui::Text("tag %s   layer %d%s", object->Tag().c_str(), object->Layer(),
                object->IsPersistent() ? "   persistent" : "");
    bool active = object->ActiveSelf();
    if (ImGui::Checkbox("active", &active)) {
        object->SetActive(active);
    }
    if (!object->ActiveInHierarchy()) {
        ImGui::SameLine();
        ImGui::TextDisabled("(a parent is inactive)");
    }
    // A negative width stops the widgets 110 short of the right edge, leaving space for their
    // labels. It holds for the component fields too, until the pop below.
    ImGui::PushItemWidth(-110.0f);
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        Transform& xform = object->Xform();
        Vec3 position = xform.LocalPosition();
        // The widget edits a local copy, and the setter runs only in a frame where the value
        // changed, so just showing an object does not write to it.
        if (ImGui::DragFloat3("position", &position.x, 0.01f)) {
            xform.SetLocalPosition(position);
        }
        Vec3 euler = xform.LocalEulerAngles() + Vec3(0.0f);  // + 0: no "-0.000"
        if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) {
            xform.SetLocalEulerAngles(euler);
        }
        Vec3 scale = xform.LocalScale();
        if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) {
            xform.SetLocalScale(scale);
        }
    }
    for (const auto& component : object->Components()) {
        DrawComponent(*component);
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

void Inspector::DrawComponent(Component& component) {
    // Fields and checkboxes repeat the same labels from one component to the next; the address
    // keeps their ImGui ids apart, even for two components of one type.
    ImGui::PushID(&component);
    const std::string title(component.TypeName());
    const bool open = ImGui::CollapsingHeader(
        title.c_str(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 24.0f);
    bool enabled = component.IsEnabled();
    if (ImGui::Checkbox("##enabled", &enabled)) {
        component.SetEnabled(enabled);
    }
    if (open) {
        // One fields_ object serves all components in turn, so its rows describe this component
        // only until the next one is read.
        fields_.Read(component);
        if (fields_.Rows().empty()) {
            ImGui::TextDisabled("no fields");
        }
        for (const ComponentFields::Row& row : fields_.Rows()) {
            const char* name = row.name.c_str();
            if (!row.IsEditable()) {
                ImGui::LabelText(name, "%s", row.text.c_str());
                continue;
            }
            // The widgets write straight into the component's memory without calling a setter.
            // Each case must therefore match the type stored for its kind, such as four floats for
            // a colour.
            switch (row.kind) {
                case FieldKind::Int:
                    ImGui::DragInt(name, static_cast<int*>(row.address));
                    break;
                case FieldKind::Float:
                    ImGui::DragFloat(name, static_cast<float*>(row.address), 0.01f);
                    break;
                case FieldKind::Bool:
                    ImGui::Checkbox(name, static_cast<bool*>(row.address));
                    break;
                case FieldKind::String:
                    // The std::string overload from imgui_stdlib resizes the string as the user
                    // types.
                    ImGui::InputText(name, static_cast<std::string*>(row.address));
                    break;
                case FieldKind::Vec2:
                    ImGui::DragFloat2(name, static_cast<float*>(row.address), 0.01f);
                    break;
                case FieldKind::Vec3:
                    ImGui::DragFloat3(name, static_cast<float*>(row.address), 0.01f);
                    break;
                case FieldKind::Color:
                    ImGui::ColorEdit4(name, static_cast<float*>(row.address));
                    break;
                default:
                    break;
            }
        }
    }
    ImGui::PopID();
}

void Inspector::DrawTimings() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(
        ImVec2(display.x - kPanelWidth - kMargin, display.y - kTimingsHeight - kMargin),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, kTimingsHeight), ImGuiCond_FirstUseEver);
    const bool open = ImGui::Begin("Frame");
    RememberWindow();
    if (!open) {
        ImGui::End();
        return;
    }
    const float latest = history_.Latest();
    ImGui::Text("frame %.2f ms (%.0f fps)   mean %.2f   max %.2f", latest,
                latest > 0.0f ? 1000.0f / latest : 0.0f, history_.Average(), history_.Max());
    ImGui::PlotLines("##history", history_.Data(), history_.Count(), history_.Offset(),
                     "last 120 frames", 0.0f,
                     std::max(std::min(history_.Max(), 4.0f * history_.Average()), 1000.0f / 30.0f),
                     ImVec2(ImGui::GetContentRegionAvail().x, 56.0f));
    const FrameTimings& timings = world_.FrameTimings();
    const double total = std::accumulate(timings.millis.begin(), timings.millis.end(), 0.0);
    // Four columns hold two phases a row, each a name and its time.
    if (ImGui::BeginTable("phases", 4, ImGuiTableFlags_SizingStretchSame)) {
        for (int i = 0; i < FrameTimings::kPhaseCount; ++i) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(FrameTimings::kPhaseNames[i]);
            ImGui::TableNextColumn();
            ImGui::Text("%.2f ms", timings.millis[i]);
        }
        ImGui::EndTable();
    }
    ImGui::Text("loop %.2f ms, %d physics step%s", total, timings.physicsSteps,
                timings.physicsSteps == 1 ? "" : "s");
    ImGui::Separator();
    // These are the renderer's own counts; the overlay's draw calls are shown apart from them.
    const RenderStats& stats = desktop_.Renderer().Stats();
    ImGui::Text("draw calls %d (shadow %d, UI %d)   inspector %d", stats.drawCalls,
                stats.shadowDrawCalls, stats.uiDrawCalls, overlayDrawCalls_);
    ImGui::Text("instances %d   triangles %lld   cameras %d", stats.instances,
                static_cast<long long>(stats.triangles), stats.views);
    ImGui::Text("submit %.2f ms   objects %zu", stats.submitMicros / 1000.0,
                tree_.Rows().size() - 2);
    ImGui::End();
}

}  // namespace engine
