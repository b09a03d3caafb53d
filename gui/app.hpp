#pragma once

#include <any>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/channel.hpp"
#include "base/fatal.hpp"
#include "base/releaser.hpp"
#include "gui/clock.hpp"
#include "gui/entity.hpp"
#include "gui/error.hpp"
#include "gui/executor.hpp"
#include "gui/focus.hpp"
#include "gui/geometry.hpp"
#include "gui/subscription.hpp"
#include "gui/task.hpp"

namespace gui {

class Window;
class AnyView;
class TextSystem;
class AssetSource;
using WindowId = std::uint64_t;

enum class DispatchPhase { Capture, Bubble };

struct WindowOptions {
    Size size{1400, 880};
    float rem_size = 16;
    std::string title;
    std::optional<Size> minimum_size;
    // Top-left corner on the display; none centres the window on the primary display.
    std::optional<Point> origin;
};

// How a platform puts windows on screen; none when it could not make the window.
using WindowOpener =
    std::function<std::optional<WindowId>(WindowOptions, std::function<AnyView(Window&, App&)>)>;

// The clipboard the platform gives; tests use the in-memory one.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void write_text(std::string text) = 0;
    virtual std::optional<std::string> read_text() const = 0;
};

class FakeClipboard final : public Clipboard {
  public:
    void write_text(std::string text) override { text_ = std::move(text); }
    std::optional<std::string> read_text() const override { return text_; }

  private:
    std::optional<std::string> text_;
};

struct AppOptions {
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    std::size_t background_threads = 2;
    std::shared_ptr<TextSystem> text_system;  // made on first use when absent
    std::shared_ptr<AssetSource> assets;
    std::shared_ptr<Clipboard> clipboard = std::make_shared<FakeClipboard>();
};

// The application on the main thread: entities, globals, windows and the executors.
class App {
  public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // --- entities
    template <typename T, typename F>
    Entity<T> new_entity(F&& build);
    template <typename T>
    bool is_alive(EntityId id) const {
        return entities_.contains(id);
    }
    // Lent out to an update that has not ended, so another update of it now would be fatal.
    bool is_being_updated(EntityId id) const {
        auto it = entities_.find(id);
        return it != entities_.end() && it->second.leased;
    }
    void notify(EntityId id);

    // --- globals, keyed by type; observers run once per flush however often a global was marked
    template <typename G>
    void set_global(G value);
    template <typename G>
    bool has_global() const {
        return globals_.contains(typeid(G));
    }
    template <typename G>
    G& global();
    template <typename G, typename F>
    decltype(auto) update_global(F&& f);
    template <typename G>
    Subscription observe_global(std::function<void(App&)> observer);
    // Counts the globals set or updated: a render that reads them may have another result.
    std::uint64_t globals_changed() const { return globals_changed_; }

    // --- effects
    void defer(std::function<void(App&)> job);
    void refresh_windows();
    void on_next_frame(std::function<void(App&)> callback);
    // Keeps `held` until the next frame is on the screen: what an edit replaced is let go after the frame
    // that shows the edit, not in the time before it, and on a thread of its own. Its destructors must
    // touch nothing but atomically counted or locked state.
    void release_after_frame(std::shared_ptr<const void> held);

    // --- actions at the application level
    template <typename A>
    Subscription on_action(DispatchPhase phase, std::function<void(const A&, App&)> listener);

    // --- the desktop: a link, a mail address or a folder opened by the user's handler; a failure
    // is not reported. Tests put a fake in the real opener's place.
    void open_url(const std::string& target);
    void set_url_opener(std::function<void(const std::string&)> opener) { url_opener_ = std::move(opener); }

    // --- windows
    WindowId open_window(WindowOptions options, std::function<AnyView(Window&, App&)> build_root);
    void close_window(WindowId id);
    std::vector<WindowId> windows() const;
    Window* window(WindowId id);
    template <typename F>
    auto update_window(WindowId id, F&& f) -> std::expected<std::invoke_result_t<F, Window&, App&>, Error>;
    Subscription on_window_closed(std::function<void(App&, WindowId)> observer);
    // Set by a platform while it is attached; without one, windows are headless.
    void set_window_opener(WindowOpener opener) { window_opener_ = std::move(opener); }
    // A window of the attached platform, else a headless one; none when the platform failed.
    std::optional<WindowId> open_platform_window(WindowOptions options,
                                                 std::function<AnyView(Window&, App&)> build_root);
    // Runs `observer` when the window turns light or dark, and once after the update that opened
    // it; a false answer ends it.
    Subscription observe_window_appearance(WindowId id, std::function<bool(Window&, App&)> observer);
    void notify_window_appearance(WindowId id);
    // Runs `observer` after each change of the window between active and inactive; a false
    // answer ends it.
    Subscription observe_window_activation(WindowId id, std::function<bool(Window&, App&)> observer);
    void notify_window_activation(WindowId id);
    // Draws every window that was notified or is animating.
    void draw_windows();

    FocusHandle new_focus_handle();

    // --- quitting
    void quit();
    bool stopped() const { return stopped_; }
    Subscription on_quit(std::function<void(App&)> observer);

    // --- executors
    template <typename T>
    Task<T> spawn(Task<T> task);
    template <typename F>
    requires(!std::is_void_v<std::invoke_result_t<F>>) Task<std::invoke_result_t<F>> background_spawn(F f);
    template <typename F>
    requires std::is_void_v<std::invoke_result_t<F>> Task<void> background_spawn(F f);
    Task<void> timer(Duration after);
    // Runs `callback` on the main thread for every value the channel receives; the channel's senders
    // wake the loop from any thread.
    template <typename T>
    Subscription receive(base::mpsc::Receiver<T> receiver, std::function<void(App&, T)> callback);
    // Posts from any thread.
    void post(std::function<void(App&)> job);

    // Runs posted work, due timers and effects, and draws, until nothing is left to do now.
    void run_until_idle() { run_rounds(false); }
    // The same, but returns after drawing a frame: a platform's loop reads its input between frames,
    // which work posted while the view animates would otherwise hold back.
    void run_until_frame() { run_rounds(true); }
    // The loop of a real run: waits for work until quit.
    void run();
    // For a platform's own loop: when the loop must wake for timers or animation (none when only
    // posted work can wake it), and a wait that ends when work is posted, wake() is called or the
    // deadline passes.
    std::optional<std::chrono::steady_clock::time_point> next_wake_deadline() const;
    void wait_for_work(std::optional<std::chrono::steady_clock::time_point> deadline) {
        queue_.wait(deadline);
    }
    void wake() { queue_.wake(); }

    Clock& clock() { return *clock_; }
    Instant now() const { return clock_->now(); }
    TextSystem& text_system();
    AssetSource* assets() { return assets_.get(); }
    Clipboard& clipboard() { return *clipboard_; }
    bool reduce_motion = false;

    // --- for Context and the element layer
    template <typename T>
    T& entity_value(EntityId id);
    void push_event(EntityId emitter, std::type_index type, std::shared_ptr<const void> event);
    Subscription observe_entity(EntityId target, std::function<bool(App&)> callback);
    Subscription subscribe_event(EntityId emitter, std::type_index type,
                                 std::function<bool(App&, const void*)> callback);
    void dispatch_app_action(std::type_index type, const void* action, DispatchPhase phase, bool& handled);
    const std::shared_ptr<detail::EntityRefs>& entity_refs() const { return refs_; }
    // Entities notified since the windows last drew.
    const std::set<EntityId>& notified_since_draw() const { return notified_; }
    void begin_update() { ++update_depth_; }
    void end_update();

  private:
    void run_rounds(bool until_frame);
    struct Slot {
        std::shared_ptr<void> value;
        bool leased = false;
    };
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<std::function<bool(App&, const void*)>> callback;
    };
    struct NotifyEffect {
        EntityId id;
    };
    struct EmitEffect {
        EntityId emitter;
        std::type_index type;
        std::shared_ptr<const void> event;
    };
    struct DeferEffect {
        std::function<void(App&)> job;
    };
    using Effect = std::variant<NotifyEffect, EmitEffect, DeferEffect>;

    void flush_effects();
    void release_dropped();
    void run_global_observers();
    std::uint64_t next_listener_id() { return ++listener_ids_; }
    Subscription add_listener(std::map<std::uint64_t, std::vector<Listener>>& table, std::uint64_t key,
                              std::function<bool(App&, const void*)> callback);
    void call_listeners(std::map<std::uint64_t, std::vector<Listener>>& table, std::uint64_t key,
                        const void* argument);
    static std::uint64_t type_key(std::type_index type) { return type.hash_code(); }

    template <typename T>
    friend class Entity;
    template <typename T>
    T& lease(EntityId id);
    void end_lease(EntityId id);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<TextSystem> text_system_;
    std::shared_ptr<AssetSource> assets_;
    std::shared_ptr<Clipboard> clipboard_;
    std::shared_ptr<detail::EntityRefs> refs_ = std::make_shared<detail::EntityRefs>();
    std::unordered_map<EntityId, Slot> entities_;
    EntityId next_entity_id_ = 0;
    std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
    std::uint64_t globals_changed_ = 0;
    std::set<std::type_index> marked_globals_;
    std::uint64_t listener_ids_ = 0;
    std::map<std::uint64_t, std::vector<Listener>> entity_observers_;
    std::map<std::uint64_t, std::vector<Listener>> entity_observers_by_event_;
    FocusId focus_ids_ = 0;
    std::map<std::uint64_t, std::vector<Listener>> global_observers_;
    std::map<std::uint64_t, std::vector<Listener>> capture_actions_;
    std::map<std::uint64_t, std::vector<Listener>> bubble_actions_;
    std::map<std::uint64_t, std::vector<Listener>> quit_observers_;
    std::map<std::uint64_t, std::vector<Listener>> window_closed_observers_;
    std::map<std::uint64_t, std::vector<Listener>> window_appearance_observers_;
    std::map<std::uint64_t, std::vector<Listener>> window_activation_observers_;
    WindowOpener window_opener_;
    std::function<void(const std::string&)> url_opener_;
    std::vector<std::function<void(App&)>> next_frame_;
    std::vector<std::shared_ptr<const void>> released_after_frame_;
    std::optional<base::Releaser> releaser_{std::in_place};
    std::deque<Effect> effects_;
    std::set<EntityId> notified_;
    int update_depth_ = 0;
    bool flushing_ = false;
    bool stopped_ = false;
    std::map<WindowId, std::unique_ptr<Window>> windows_;
    WindowId next_window_id_ = 0;
    MainQueue queue_;
    TimerHeap timers_;
    std::vector<std::any> receivers_;
    struct Spawned {
        std::weak_ptr<bool> alive;
        std::function<void()> destroy_if_detached;
    };
    std::vector<Spawned> spawned_;
    std::unique_ptr<BackgroundPool> pool_;
};

// What an entity's code sees while it is updated: the App plus operations on its own entity.
template <typename T>
class Context {
  public:
    Context(App& app, EntityId id) : app_(app), id_(id) {}

    App& app() { return app_; }
    operator App&() { return app_; }
    EntityId entity_id() const { return id_; }
    WeakEntity<T> weak_entity() const;

    // Marks the entity changed: its observers run and the windows showing it redraw.
    void notify() { app_.notify(id_); }
    template <typename E>
    void emit(E event) {
        app_.push_event(id_, typeid(E), std::make_shared<const E>(std::move(event)));
    }
    // Runs `f(T&, target, Context&)` whenever `target` notifies, while this entity lives.
    template <typename U>
    Subscription observe(const Entity<U>& target, std::function<void(T&, Entity<U>, Context<T>&)> f);
    // Runs `f(T&, emitter, event, Context&)` for every E the emitter emits, while this entity lives.
    template <typename E, typename U>
    Subscription subscribe(const Entity<U>& emitter,
                           std::function<void(T&, Entity<U>, const E&, Context<T>&)> f);
    void defer(std::function<void(T&, Context<T>&)> f);

  private:
    App& app_;
    EntityId id_;
};

// ---- template definitions

template <typename T, typename F>
Entity<T> App::new_entity(F&& build) {
    const EntityId id = ++next_entity_id_;
    refs_->retain(id);
    Entity<T> handle(refs_, id);
    begin_update();
    Context<T> cx(*this, id);
    auto value = std::make_shared<T>(build(cx));
    entities_[id] = Slot{std::move(value), false};
    end_update();
    return handle;
}

template <typename T>
T& App::entity_value(EntityId id) {
    auto it = entities_.find(id);
    if (it == entities_.end()) base::fatal("an entity is read after it was released");
    if (it->second.leased) base::fatal("an entity is read while it is being updated");
    return *static_cast<T*>(it->second.value.get());
}

template <typename T>
T& App::lease(EntityId id) {
    auto it = entities_.find(id);
    if (it == entities_.end()) base::fatal("an entity is updated after it was released");
    if (it->second.leased) base::fatal("an entity is updated while it is already being updated");
    it->second.leased = true;
    return *static_cast<T*>(it->second.value.get());
}

template <typename T>
template <typename F>
decltype(auto) Entity<T>::update(App& app, F&& f) const {
    struct Lease {
        App& app;
        EntityId id;
        ~Lease() {
            app.end_lease(id);
            app.end_update();
        }
    };
    app.begin_update();
    T& value = app.lease<T>(id_);
    Lease lease{app, id_};
    Context<T> cx(app, id_);
    return f(value, cx);
}

template <typename T>
const T& Entity<T>::read(const App& app) const {
    return const_cast<App&>(app).entity_value<T>(id_);
}

template <typename T>
template <typename F>
auto WeakEntity<T>::update(App& app, F&& f) const {
    using R = std::invoke_result_t<F, T&, Context<T>&>;
    using Out = std::expected<R, Error>;
    if (app.stopped()) return Out(std::unexpected(Error(AppStopped{})));
    auto strong = upgrade();
    if (!strong) return Out(std::unexpected(strong.error()));
    if (!app.is_alive<T>(id_)) return Out(std::unexpected(Error(EntityReleased{})));
    if constexpr (std::is_void_v<R>) {
        strong->update(app, std::forward<F>(f));
        return Out();
    } else {
        return Out(strong->update(app, std::forward<F>(f)));
    }
}

template <typename T>
WeakEntity<T> Context<T>::weak_entity() const {
    return WeakEntity<T>(app_.entity_refs(), id_);
}

template <typename G>
void App::set_global(G value) {
    globals_[typeid(G)] = std::make_shared<G>(std::move(value));
    marked_globals_.insert(typeid(G));
    ++globals_changed_;
    begin_update();
    end_update();
}

template <typename G>
G& App::global() {
    auto it = globals_.find(typeid(G));
    if (it == globals_.end()) base::fatal("a global is read before it was set");
    return *static_cast<G*>(it->second.get());
}

template <typename G, typename F>
decltype(auto) App::update_global(F&& f) {
    struct Guard {
        App& app;
        ~Guard() { app.end_update(); }
    };
    begin_update();
    Guard guard{*this};
    marked_globals_.insert(typeid(G));
    ++globals_changed_;
    return f(global<G>(), *this);
}

template <typename G>
Subscription App::observe_global(std::function<void(App&)> observer) {
    return add_listener(global_observers_, type_key(typeid(G)),
                        [observer = std::move(observer)](App& app, const void*) {
                            observer(app);
                            return true;
                        });
}

template <typename A>
Subscription App::on_action(DispatchPhase phase, std::function<void(const A&, App&)> listener) {
    auto& table = phase == DispatchPhase::Capture ? capture_actions_ : bubble_actions_;
    return add_listener(table, type_key(typeid(A)),
                        [listener = std::move(listener)](App& app, const void* action) {
                            listener(*static_cast<const A*>(action), app);
                            return true;
                        });
}

template <typename T>
Task<T> App::spawn(Task<T> task) {
    if (!task.valid()) return task;
    auto handle = task.handle();
    std::weak_ptr<bool> alive = handle.promise().alive;
    queue_.post([handle, alive] {
        if (auto a = alive.lock(); a && *a) handle.resume();
    });
    // A detached task still waiting when the App goes is destroyed with it.
    if (spawned_.size() > 64) {
        std::erase_if(spawned_, [](const Spawned& s) { return s.alive.expired(); });
    }
    spawned_.push_back({alive, [handle, alive] {
                            auto a = alive.lock();
                            if (a && *a && handle.promise().detached) handle.destroy();
                        }});
    return task;
}

namespace detail {
template <typename R>
struct BackgroundState {
    std::optional<R> result;
    Waiter waiter;
};

template <typename R, typename F>
struct BackgroundAwaiter {
    BackgroundPool& pool;
    MainQueue& queue;
    F f;
    std::shared_ptr<BackgroundState<R>> state = std::make_shared<BackgroundState<R>>();

    BackgroundAwaiter(BackgroundPool& p, MainQueue& q, F fn) : pool(p), queue(q), f(std::move(fn)) {}
    BackgroundAwaiter(BackgroundAwaiter&&) = default;
    ~BackgroundAwaiter() {
        if (state) state->waiter.handle = {};
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> caller) {
        state->waiter.handle = caller;
        pool.run([state = state, queue = &queue, f = std::move(f)]() mutable {
            auto result = std::make_shared<R>(f());
            queue->post([state, result] {
                state->result = std::move(*result);
                state->waiter.resume();
            });
        });
    }
    R await_resume() { return std::move(*state->result); }
};

struct TimerAwaiter {
    TimerHeap& timers;
    Instant deadline;
    std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();
    ~TimerAwaiter() {
        if (waiter) waiter->handle = {};
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> caller) {
        waiter->handle = caller;
        timers.add(deadline, [waiter = waiter] { waiter->resume(); });
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

template <typename F>
requires(!std::is_void_v<std::invoke_result_t<F>>) Task<std::invoke_result_t<F>> App::background_spawn(F f) {
    using R = std::invoke_result_t<F>;
    detail::BackgroundAwaiter<R, F> awaiter(*pool_, queue_, std::move(f));
    co_return co_await awaiter;
}

template <typename F>
requires std::is_void_v<std::invoke_result_t<F>> Task<void> App::background_spawn(F f) {
    auto wrapped = [f = std::move(f)]() mutable {
        f();
        return true;
    };
    detail::BackgroundAwaiter<bool, decltype(wrapped)> awaiter(*pool_, queue_, std::move(wrapped));
    co_await awaiter;
}

template <typename T>
Subscription App::receive(base::mpsc::Receiver<T> receiver, std::function<void(App&, T)> callback) {
    auto shared = std::make_shared<base::mpsc::Receiver<T>>(std::move(receiver));
    auto active = std::make_shared<bool>(true);
    auto drain = [this, weak = std::weak_ptr(shared), callback = std::move(callback), active] {
        auto receiver = weak.lock();
        while (receiver && *active) {
            auto value = receiver->try_recv();
            if (!value) break;
            callback(*this, std::move(*value));
        }
    };
    MainQueue* queue = &queue_;
    shared->set_waker([queue, drain] { queue->post(drain); });
    queue_.post(drain);
    receivers_.push_back(shared);
    // Ending the subscription closes the channel, so that values still queued (a call waiting for
    // its reply) are dropped now, not when the App goes.
    return Subscription([active, weak = std::weak_ptr(shared)] {
        *active = false;
        if (auto receiver = weak.lock()) receiver->close();
    });
}

template <typename F>
auto App::update_window(WindowId id, F&& f) -> std::expected<std::invoke_result_t<F, Window&, App&>, Error> {
    using R = std::invoke_result_t<F, Window&, App&>;
    if (stopped_) return std::unexpected(Error(AppStopped{}));
    Window* w = window(id);
    if (!w) return std::unexpected(Error(WindowClosed{}));
    struct Guard {
        App& app;
        ~Guard() { app.end_update(); }
    };
    begin_update();
    Guard guard{*this};
    if constexpr (std::is_void_v<R>) {
        f(*w, *this);
        return {};
    } else {
        return f(*w, *this);
    }
}

template <typename T>
template <typename U>
Subscription Context<T>::observe(const Entity<U>& target, std::function<void(T&, Entity<U>, Context<T>&)> f) {
    auto owner = weak_entity();
    auto weak_target = target.downgrade();
    return app_.observe_entity(target.id(), [owner, weak_target, f = std::move(f)](App& app) {
        auto strong_target = weak_target.upgrade();
        if (!strong_target) return false;
        auto result = owner.update(app, [&](T& value, Context<T>& cx) { f(value, *strong_target, cx); });
        return result.has_value();
    });
}

template <typename T>
template <typename E, typename U>
Subscription Context<T>::subscribe(const Entity<U>& emitter,
                                   std::function<void(T&, Entity<U>, const E&, Context<T>&)> f) {
    auto owner = weak_entity();
    auto weak_emitter = emitter.downgrade();
    return app_.subscribe_event(emitter.id(), typeid(E),
                                [owner, weak_emitter, f = std::move(f)](App& app, const void* event) {
                                    auto strong_emitter = weak_emitter.upgrade();
                                    if (!strong_emitter) return false;
                                    auto result = owner.update(app, [&](T& value, Context<T>& cx) {
                                        f(value, *strong_emitter, *static_cast<const E*>(event), cx);
                                    });
                                    return result.has_value();
                                });
}

template <typename T>
void Context<T>::defer(std::function<void(T&, Context<T>&)> f) {
    app_.defer([owner = weak_entity(), f = std::move(f)](App& app) { (void)owner.update(app, f); });
}

}  // namespace gui
