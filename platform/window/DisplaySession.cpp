/*
 * Opens the window, then the renderer, then sound if asked for, and takes them down again on
 * destruction. A missing engine, window or renderer makes Open return null, and whatever was
 * already built is released by the session's destructor.
 */
#include "platform/window/DisplaySession.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace quarry {

std::unique_ptr<DisplaySession> DisplaySession::Open(const DisplayOptions& options, std::string* error) {
    if (!Engine::tryCurrent()) {
        if (error) *error = "no running engine to draw";
        return nullptr;
    }
    std::unique_ptr<DisplaySession> s(new DisplaySession());
    s->window_ = Window::Open(options.window, error);
    if (!s->window_) return nullptr;
    s->renderer_ = GlRenderer::Create(options.renderer, error);
    if (!s->renderer_) return nullptr;
    s->renderer_->Attach();
    // The result is only recorded: a session whose sound device does not open still succeeds.
    if (options.sound) s->soundOpen_ = AudioSystem::Get().OpenDevice();
    return s;
}

DisplaySession::~DisplaySession() {
    if (Engine* engine = Engine::tryCurrent()) {
        // Detached before the renderer is freed, so the render system keeps no dangling pointer; a
        // backend that is not this session's stays in place.
        if (auto* rs = engine->GetSystem<RenderSystem>(); rs && rs->backend() == renderer_.get()) rs->SetBackend(nullptr);
        if (auto* audio = engine->GetSystem<AudioSystem>(); audio && soundOpen_) audio->CloseDevice();
    }
    // Released in the reverse of the order they were opened in.
    renderer_.reset();
    window_.reset();
}

}  // namespace quarry
