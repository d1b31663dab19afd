// Change listeners: observers that call one member function of their owner when a parameter
// changes, and the listener set in which an owner keeps them (deleting the set deletes them).
// Either side may die first: a dying parameter detaches its listeners, a dying listener leaves
// a parameter that is still alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/data/media_param.h"

// Calls owner->callback(value) with the watched parameter's current value.
template <class T, class C>
class DS_FunLightCtrl final : public MediaControlT<MediaParamTB<T>> {
 public:
  using Callback = void (C::*)(T);
  DS_FunLightCtrl(Callback callback, C* owner) : m_Callback(callback), m_Owner(owner) {}

  void OnChanged(MediaControl*) override {
    if (this->m_Watched) (m_Owner->*m_Callback)(this->m_Watched->Get());
  }

 private:
  Callback m_Callback;
  C* m_Owner;
};

// Calls owner->callback() when the watched parameter changes.
template <class C>
class DS_FunLightCtrl2 final : public MediaControl {
 public:
  using Callback = void (C::*)();
  DS_FunLightCtrl2(Callback callback, C* owner, MediaParam* watched)
      : m_Callback(callback), m_Owner(owner), m_Watched(watched) {}
  ~DS_FunLightCtrl2() override {
    if (m_Watched) m_Watched->Remove(this);
  }

  void Detach() override { m_Watched = nullptr; }
  void OnChanged(MediaControl*) override { (m_Owner->*m_Callback)(); }
  MediaParam* Watched() const { return m_Watched; }

 private:
  Callback m_Callback;
  C* m_Owner;
  MediaParam* m_Watched;
};

// The listeners an owner attached. The owner stores itself first (clearing the owns-owner
// flag); a set that still owns a non-null owner deletes it after the listeners.
//
// An owner that keeps its set as a member and attaches through Bind has its listeners attached
// again in every copy of it, so that its copy can be the compiler's: the copied set, made as a
// member of the new owner, finds that owner at the place where the source's set found the
// source, and runs the same binding on it. Listeners are never copied.
class DS_ListenerSet {
 public:
  DS_ListenerSet() = default;
  // A bound set's copy binds the owner it is a member of (see Bind), so it is copied only as a
  // member of its owner's copy; any other set's copy starts as a new set.
  DS_ListenerSet(const DS_ListenerSet& source);
  DS_ListenerSet& operator=(const DS_ListenerSet&) = delete;
  ~DS_ListenerSet();

  template <class C>
  void SetOwner(C* owner, bool ownsOwner = false) {
    m_Owner = owner;
    m_OwnsOwner = ownsOwner;
    m_DeleteOwner = [](void* p) { delete static_cast<C*>(p); };
  }
  // Stores `owner`, of which this set is a member, and runs `bind` on it, which attaches the
  // owner's listeners to this set and brings what they keep in step. A copy of the owner runs
  // `bind` on itself when its copy of the set is made: the set is to be declared after every
  // member that `bind` reads or writes, and `bind` touches no member of a class derived from C.
  template <class C>
  void Bind(C* owner, void (C::*bind)()) {
    const auto self = reinterpret_cast<uintptr_t>(this), start = reinterpret_cast<uintptr_t>(owner);
    if (self < start || self - start >= sizeof(C)) throw std::logic_error("a bound listener set is a member of its owner");
    SetOwner(owner, false);
    m_OwnerOffset = self - start;
    m_Bind = [bind](void* p) { (static_cast<C*>(p)->*bind)(); };
    m_Bind(m_Owner);
  }
  template <class C>
  C* Owner() const {
    return static_cast<C*>(m_Owner);
  }
  bool OwnsOwner() const { return m_OwnsOwner; }
  size_t Size() const { return m_Listeners.size(); }

  void Add(std::unique_ptr<MediaControl> listener) { m_Listeners.push_back(std::move(listener)); }

 private:
  void* m_Owner = nullptr;
  bool m_OwnsOwner = true;
  void (*m_DeleteOwner)(void*) = nullptr;
  std::vector<std::unique_ptr<MediaControl>> m_Listeners;
  // A bound set's: where the owner begins before the set, and the binding.
  size_t m_OwnerOffset = 0;
  std::function<void(void*)> m_Bind;
};

// Attaches a value listener for the set's owner (of class C) to `param`, runs it once so that
// the owner's derived state is in step at once, and keeps it in the set.
template <class T, class C>
DS_FunLightCtrl<T, C>& DS_AttachListener(DS_ListenerSet& set, MediaParamTB<T>& param, void (C::*callback)(T)) {
  C* owner = set.Owner<C>();
  if (!owner) throw std::logic_error("a listener set needs its owner before listeners are attached");
  auto listener = std::make_unique<DS_FunLightCtrl<T, C>>(callback, owner);
  auto& attached = *listener;
  set.Add(std::move(listener));
  attached.Watch(&param);
  attached.OnChanged(nullptr);
  return attached;
}

// Attaches a listener without arguments for `owner`; it is not run at attachment.
template <class C>
DS_FunLightCtrl2<C>& DS_AttachListener2(DS_ListenerSet& set, MediaParam& param, C* owner, void (C::*callback)()) {
  auto listener = std::make_unique<DS_FunLightCtrl2<C>>(callback, owner, &param);
  auto& attached = *listener;
  set.Add(std::move(listener));
  param.Attach(&attached);
  return attached;
}
