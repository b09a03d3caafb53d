#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/error.hpp"

namespace gui {

class App;
template <typename T>
class Context;

using EntityId = std::uint64_t;

namespace detail {

// Strong counts of entity handles; handles may be dropped on any thread, the App releases the
// entities whose count reached zero when it next flushes.
struct EntityRefs {
    std::mutex mutex;
    std::unordered_map<EntityId, std::size_t> counts;
    std::vector<EntityId> dropped;

    void retain(EntityId id) {
        std::lock_guard lock(mutex);
        ++counts[id];
    }
    void release(EntityId id) {
        std::lock_guard lock(mutex);
        auto it = counts.find(id);
        if (it == counts.end()) return;
        if (--it->second == 0) dropped.push_back(id);
    }
    bool try_retain(EntityId id) {
        std::lock_guard lock(mutex);
        auto it = counts.find(id);
        if (it == counts.end() || it->second == 0) return false;
        ++it->second;
        return true;
    }
};

}  // namespace detail

template <typename T>
class WeakEntity;

// A strong handle to state owned by the App. The state lives while any strong handle does.
template <typename T>
class Entity {
  public:
    Entity() = default;
    Entity(const Entity& other) : refs_(other.refs_), id_(other.id_) { retain(); }
    Entity(Entity&& other) noexcept : refs_(std::move(other.refs_)), id_(std::exchange(other.id_, 0)) {}
    Entity& operator=(const Entity& other) {
        if (this != &other) {
            drop();
            refs_ = other.refs_;
            id_ = other.id_;
            retain();
        }
        return *this;
    }
    Entity& operator=(Entity&& other) noexcept {
        if (this != &other) {
            drop();
            refs_ = std::move(other.refs_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Entity() { drop(); }

    EntityId id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    WeakEntity<T> downgrade() const { return WeakEntity<T>(refs_, id_); }

    // Runs f(T&, Context<T>&) and returns what it returns.
    template <typename F>
    decltype(auto) update(App& app, F&& f) const;
    const T& read(const App& app) const;

    friend bool operator==(const Entity& a, const Entity& b) { return a.id_ == b.id_; }

  private:
    friend class App;
    template <typename U>
    friend class WeakEntity;
    // Adopts a count already taken.
    Entity(std::weak_ptr<detail::EntityRefs> refs, EntityId id) : refs_(std::move(refs)), id_(id) {}

    void retain() {
        if (auto refs = refs_.lock(); refs && id_) refs->retain(id_);
    }
    void drop() {
        if (auto refs = refs_.lock(); refs && id_) refs->release(id_);
        id_ = 0;
    }
    std::weak_ptr<detail::EntityRefs> refs_;
    EntityId id_ = 0;
};

// A handle that does not keep the state alive; updating through it fails once the state, its
// window or the App is gone.
template <typename T>
class WeakEntity {
  public:
    WeakEntity() = default;
    EntityId id() const { return id_; }

    std::expected<Entity<T>, Error> upgrade() const {
        auto refs = refs_.lock();
        if (!refs) return std::unexpected(Error(AppStopped{}));
        if (id_ == 0 || !refs->try_retain(id_)) return std::unexpected(Error(EntityReleased{}));
        return Entity<T>(refs_, id_);
    }

    template <typename F>
    auto update(App& app, F&& f) const;

  private:
    template <typename U>
    friend class Entity;
    template <typename U>
    friend class Context;
    WeakEntity(std::weak_ptr<detail::EntityRefs> refs, EntityId id) : refs_(std::move(refs)), id_(id) {}
    std::weak_ptr<detail::EntityRefs> refs_;
    EntityId id_ = 0;
};

}  // namespace gui
