#include "gui/app.hpp"

#include <algorithm>

#include "gui/text_system.hpp"
#include "gui/window.hpp"
#include "platform/open_external.hpp"

namespace gui {

App::App(AppOptions options)
    : clock_(std::move(options.clock)),
      text_system_(std::move(options.text_system)),
      assets_(std::move(options.assets)),
      clipboard_(std::move(options.clipboard)),
      pool_(std::make_unique<BackgroundPool>(options.background_threads)) {}

App::~App() {
    // Background threads finish or drop their work before the queue they post to goes.
    pool_.reset();
    released_after_frame_.clear();
    releaser_.reset();
    for (auto& spawned : spawned_) spawned.destroy_if_detached();
    spawned_.clear();
    windows_.clear();
    receivers_.clear();
    effects_.clear();
    // Entities may hold tasks and subscriptions; drop them while the App is still whole.
    auto entities = std::move(entities_);
    entities.clear();
    globals_.clear();
}

TextSystem& App::text_system() {
    if (!text_system_) text_system_ = TextSystem::create();
    if (!text_system_) base::fatal("the text system could not load any font configuration");
    return *text_system_;
}

FocusHandle App::new_focus_handle() {
    return FocusHandle(++focus_ids_);
}

void App::notify(EntityId id) {
    effects_.push_back(NotifyEffect{id});
    begin_update();
    end_update();
}

void App::push_event(EntityId emitter, std::type_index type, std::shared_ptr<const void> event) {
    effects_.push_back(EmitEffect{emitter, type, std::move(event)});
    begin_update();
    end_update();
}

void App::defer(std::function<void(App&)> job) {
    effects_.push_back(DeferEffect{std::move(job)});
    begin_update();
    end_update();
}

void App::end_update() {
    if (--update_depth_ == 0 && !flushing_) flush_effects();
}

void App::end_lease(EntityId id) {
    if (auto it = entities_.find(id); it != entities_.end()) it->second.leased = false;
}

Subscription App::add_listener(std::map<std::uint64_t, std::vector<Listener>>& table, std::uint64_t key,
                               std::function<bool(App&, const void*)> callback) {
    const std::uint64_t id = next_listener_id();
    table[key].push_back({id, std::make_shared<std::function<bool(App&, const void*)>>(std::move(callback))});
    // The table outlives every subscription only while the App does; a flag tells.
    std::weak_ptr<detail::EntityRefs> alive = refs_;
    return Subscription([&table, key, id, alive] {
        if (alive.expired()) return;
        auto it = table.find(key);
        if (it == table.end()) return;
        std::erase_if(it->second, [id](const Listener& l) { return l.id == id; });
    });
}

void App::call_listeners(std::map<std::uint64_t, std::vector<Listener>>& table, std::uint64_t key,
                         const void* argument) {
    auto it = table.find(key);
    if (it == table.end()) return;
    const auto listeners = it->second;
    for (const auto& listener : listeners) {
        auto current = table.find(key);
        if (current == table.end()) return;
        const bool registered = std::any_of(current->second.begin(), current->second.end(),
                                            [&](const Listener& l) { return l.id == listener.id; });
        if (!registered) continue;
        if (!(*listener.callback)(*this, argument)) {
            std::erase_if(table[key], [&](const Listener& l) { return l.id == listener.id; });
        }
    }
}

Subscription App::observe_entity(EntityId target, std::function<bool(App&)> callback) {
    return add_listener(entity_observers_, target,
                        [callback = std::move(callback)](App& app, const void*) { return callback(app); });
}

Subscription App::subscribe_event(EntityId emitter, std::type_index type,
                                  std::function<bool(App&, const void*)> callback) {
    // Emitter and event type folded into one key of the listener table.
    const std::uint64_t key = emitter * 0x9E3779B97F4A7C15ull ^ type_key(type);
    return add_listener(entity_observers_by_event_, key, std::move(callback));
}

void App::dispatch_app_action(std::type_index type, const void* action, DispatchPhase phase, bool& handled) {
    auto& table = phase == DispatchPhase::Capture ? capture_actions_ : bubble_actions_;
    auto it = table.find(type_key(type));
    if (it == table.end() || it->second.empty()) return;
    call_listeners(table, type_key(type), action);
    handled = true;
}

void App::flush_effects() {
    flushing_ = true;
    while (true) {
        if (!effects_.empty()) {
            Effect effect = std::move(effects_.front());
            effects_.pop_front();
            if (auto* notify = std::get_if<NotifyEffect>(&effect)) {
                notified_.insert(notify->id);
                for (auto& [id, window] : windows_) {
                    if (window->view_rendered(notify->id)) window->view_notified(notify->id);
                }
                call_listeners(entity_observers_, notify->id, nullptr);
            } else if (auto* emit = std::get_if<EmitEffect>(&effect)) {
                const std::uint64_t key = emit->emitter * 0x9E3779B97F4A7C15ull ^ type_key(emit->type);
                call_listeners(entity_observers_by_event_, key, emit->event.get());
            } else if (auto* job = std::get_if<DeferEffect>(&effect)) {
                job->job(*this);
            }
            continue;
        }
        if (!marked_globals_.empty()) {
            // However often a global was marked, its observers run once.
            auto marked = std::move(marked_globals_);
            marked_globals_.clear();
            for (const auto& type : marked) call_listeners(global_observers_, type_key(type), nullptr);
            continue;
        }
        bool dropped_any = false;
        {
            std::vector<EntityId> dropped;
            {
                std::lock_guard lock(refs_->mutex);
                dropped.swap(refs_->dropped);
            }
            for (EntityId id : dropped) {
                bool still_dead;
                {
                    std::lock_guard lock(refs_->mutex);
                    auto it = refs_->counts.find(id);
                    still_dead = it != refs_->counts.end() && it->second == 0;
                    if (still_dead) refs_->counts.erase(it);
                }
                if (!still_dead) continue;
                dropped_any = true;
                entity_observers_.erase(id);
                auto node = entities_.extract(id);
                // The value is destroyed here; its destructor may release more entities.
            }
        }
        if (dropped_any) continue;
        break;
    }
    flushing_ = false;
}

void App::refresh_windows() {
    for (auto& [id, window] : windows_) window->refresh();
}

void App::on_next_frame(std::function<void(App&)> callback) {
    next_frame_.push_back(std::move(callback));
}

void App::release_after_frame(std::shared_ptr<const void> held) {
    // Without frames (no window shows them) only the last few wait.
    constexpr std::size_t most_held = 8;
    if (released_after_frame_.size() >= most_held) released_after_frame_.erase(released_after_frame_.begin());
    released_after_frame_.push_back(std::move(held));
}

WindowId App::open_window(WindowOptions options, std::function<AnyView(Window&, App&)> build_root) {
    const WindowId id = ++next_window_id_;
    auto window = std::make_unique<Window>(*this, id, std::move(options));
    Window* raw = window.get();
    windows_[id] = std::move(window);
    begin_update();
    raw->set_root(build_root(*raw, *this));
    // The appearance is read again once the window is open, as on every platform.
    defer([id](App& app) { app.notify_window_appearance(id); });
    end_update();
    return id;
}

void App::open_url(const std::string& target) {
    if (url_opener_) {
        url_opener_(target);
        return;
    }
    (void)platform::open_external(target);
}

std::optional<WindowId> App::open_platform_window(WindowOptions options,
                                                  std::function<AnyView(Window&, App&)> build_root) {
    if (window_opener_) return window_opener_(std::move(options), std::move(build_root));
    return open_window(std::move(options), std::move(build_root));
}

Subscription App::observe_window_appearance(WindowId id, std::function<bool(Window&, App&)> observer) {
    return add_listener(window_appearance_observers_, id,
                        [observer = std::move(observer)](App& app, const void* window) {
                            return observer(*static_cast<Window*>(const_cast<void*>(window)), app);
                        });
}

void App::notify_window_appearance(WindowId id) {
    Window* target = window(id);
    if (!target) return;
    begin_update();
    call_listeners(window_appearance_observers_, id, target);
    end_update();
}

Subscription App::observe_window_activation(WindowId id, std::function<bool(Window&, App&)> observer) {
    return add_listener(window_activation_observers_, id,
                        [observer = std::move(observer)](App& app, const void* window) {
                            return observer(*static_cast<Window*>(const_cast<void*>(window)), app);
                        });
}

void App::notify_window_activation(WindowId id) {
    Window* target = window(id);
    if (!target) return;
    begin_update();
    call_listeners(window_activation_observers_, id, target);
    end_update();
}

void App::close_window(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    auto window = std::move(it->second);
    windows_.erase(it);
    window_appearance_observers_.erase(id);
    window_activation_observers_.erase(id);
    begin_update();
    WindowId closed = id;
    call_listeners(window_closed_observers_, 0, &closed);
    end_update();
}

std::vector<WindowId> App::windows() const {
    std::vector<WindowId> ids;
    for (const auto& [id, window] : windows_) ids.push_back(id);
    return ids;
}

Window* App::window(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

Subscription App::on_window_closed(std::function<void(App&, WindowId)> observer) {
    return add_listener(window_closed_observers_, 0,
                        [observer = std::move(observer)](App& app, const void* id) {
                            observer(app, *static_cast<const WindowId*>(id));
                            return true;
                        });
}

void App::draw_windows() {
    bool drew = false;
    const auto ids = windows();
    for (WindowId id : ids) {
        Window* w = window(id);
        if (w && w->needs_draw()) {
            w->draw(*this);
            // Shown now: timers and posted work due after the frame would otherwise hold it back.
            if (WindowBackend* backend = w->backend()) backend->show_frame(*w);
            w->release_spent_frame();
            drew = true;
        }
    }
    notified_.clear();
    if (drew) {
        releaser_->release(std::exchange(released_after_frame_, {}));
        auto callbacks = std::move(next_frame_);
        next_frame_.clear();
        for (auto& callback : callbacks) callback(*this);
    }
}

void App::quit() {
    if (stopped_) return;
    begin_update();
    call_listeners(quit_observers_, 0, nullptr);
    end_update();
    stopped_ = true;
    queue_.wake();
}

Subscription App::on_quit(std::function<void(App&)> observer) {
    return add_listener(quit_observers_, 0, [observer = std::move(observer)](App& app, const void*) {
        observer(app);
        return true;
    });
}

Task<void> App::timer(Duration after) {
    // A named awaiter: g++ 12 may destroy a temporary awaiter with a destructor twice.
    detail::TimerAwaiter awaiter{timers_, clock_->now() + after};
    co_await awaiter;
}

void App::post(std::function<void(App&)> job) {
    queue_.post([this, job = std::move(job)] { job(*this); });
}

void App::run_rounds(bool until_frame) {
    for (int round = 0; round < 10000; ++round) {
        bool worked = false;
        auto jobs = queue_.drain();
        for (auto& job : jobs) {
            begin_update();
            job();
            end_update();
            worked = true;
        }
        auto due = timers_.take_due(clock_->now());
        for (auto& fire : due) {
            begin_update();
            fire();
            end_update();
            worked = true;
        }
        bool dirty = false;
        for (auto& [id, window] : windows_) dirty = dirty || window->needs_draw();
        if (dirty || !next_frame_.empty()) {
            draw_windows();
            if (until_frame) return;
            // A window that keeps animating would never be idle: one frame per call is enough.
            bool still_dirty = false;
            for (auto& [id, window] : windows_) still_dirty = still_dirty || window->needs_draw();
            if (still_dirty && !worked && queue_.empty()) return;
            worked = true;
        }
        if (!worked) return;
    }
}

std::optional<std::chrono::steady_clock::time_point> App::next_wake_deadline() const {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (auto next = timers_.next_deadline(); next && !clock_->is_fake()) {
        deadline = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(next->time_since_epoch()));
    }
    bool animating = false;
    for (auto& [id, window] : windows_) animating = animating || window->needs_draw();
    if (animating) {
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(16);
    }
    return deadline;
}

void App::run() {
    while (!stopped_) {
        run_until_idle();
        if (stopped_) break;
        queue_.wait(next_wake_deadline());
    }
}

}  // namespace gui
