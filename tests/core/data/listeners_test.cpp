// Change listeners and listener sets: the initial call, lifetimes whichever side dies first,
// owner deletion, and the copy of a bound set, which binds the owner's copy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/data/change_listeners.h"

namespace {

struct Owner {
  DS_ListenerSet listeners;
  std::vector<uint32_t> counts;
  int changes = 0;

  Owner() { listeners.SetOwner(this); }
  void OnCount(uint32_t count) { counts.push_back(count); }
  void OnChange() { ++changes; }
};

TEST(Listeners, ValueListenerRunsAtOnceAndOnEveryChange) {
  MediaParamT<uint32_t> count(3);
  Owner owner;
  DS_AttachListener(owner.listeners, count, &Owner::OnCount);
  EXPECT_EQ(owner.counts, (std::vector<uint32_t>{3}));
  count.Set(4);
  count.Set(4);
  EXPECT_EQ(owner.counts, (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(count.Observers().size(), 2u);
}

TEST(Listeners, PlainListenerDoesNotRunAtAttachment) {
  MediaParamT<int32_t> edge(0);
  Owner owner;
  DS_AttachListener2(owner.listeners, edge, &owner, &Owner::OnChange);
  EXPECT_EQ(owner.changes, 0);
  edge.Set(5);
  EXPECT_EQ(owner.changes, 1);
}

TEST(Listeners, ParameterDyingFirstDetachesAndTheSetTouchesNothingFreed) {
  auto owner = std::make_unique<Owner>();
  {
    auto count = std::make_unique<MediaParamT<uint32_t>>(1);
    auto edge = std::make_unique<MediaParamT<int32_t>>(1);
    auto& value = DS_AttachListener(owner->listeners, *count, &Owner::OnCount);
    auto& plain = DS_AttachListener2(owner->listeners, *edge, owner.get(), &Owner::OnChange);
    count.reset();
    edge.reset();
    EXPECT_EQ(value.Watched(), nullptr);
    EXPECT_EQ(plain.Watched(), nullptr);
  }
  owner.reset();  // the sanitizers report any use of the freed parameters
}

TEST(Listeners, OwnerDyingFirstLeavesTheParameter) {
  MediaParamT<uint32_t> count(1);
  MediaParamT<int32_t> edge(1);
  {
    Owner owner;
    DS_AttachListener(owner.listeners, count, &Owner::OnCount);
    DS_AttachListener(owner.listeners, count, &Owner::OnCount);
    DS_AttachListener2(owner.listeners, edge, &owner, &Owner::OnChange);
    EXPECT_EQ(count.Observers().size(), 3u);
  }
  EXPECT_EQ(count.Observers().size(), 1u);  // only its own history
  EXPECT_EQ(edge.Observers().size(), 1u);
  count.Set(2);  // nobody freed is told
}

struct Deleted {
  explicit Deleted(int* deletions) : m_Deletions(deletions) {}
  ~Deleted() { ++*m_Deletions; }
  int* m_Deletions;
};

TEST(ListenerSet, DeletesItsOwnerOnlyWhenItOwnsIt) {
  int deletions = 0;
  { DS_ListenerSet construction; }  // null owner, flag set: nothing to delete
  {
    DS_ListenerSet set;
    EXPECT_TRUE(set.OwnsOwner());
    Deleted kept(&deletions);
    set.SetOwner(&kept);  // storing itself clears the flag
    EXPECT_FALSE(set.OwnsOwner());
  }
  EXPECT_EQ(deletions, 1);  // `kept` itself, once
  {
    DS_ListenerSet set;
    set.SetOwner(new Deleted(&deletions), true);
  }
  EXPECT_EQ(deletions, 2);
}

// An owner whose copy is the compiler's: its set is bound, and declared after what it binds.
struct BoundOwner {
  BoundOwner() { listeners.Bind(this, &BoundOwner::Attach); }
  BoundOwner(const BoundOwner&) = default;
  virtual ~BoundOwner() = default;
  void Attach() { DS_AttachListener(listeners, count, &BoundOwner::OnCount); }
  void OnCount(uint32_t n) { seen.push_back(n); }

  MediaParamT<uint32_t> count{3};
  std::vector<uint32_t> seen;
  DS_ListenerSet listeners;
};
struct DerivedOwner : BoundOwner {
  std::vector<int> more{1, 2, 3};
};

TEST(ListenerSet, ABoundOwnersCopyListensToItsOwnParameterAlone) {
  auto source = std::make_unique<DerivedOwner>();
  source->count.Set(4);
  // Made as the base part of a derived copy, and outliving its source.
  auto copy = std::make_unique<DerivedOwner>(*source);
  EXPECT_EQ(copy->seen, (std::vector<uint32_t>{3, 4, 4}));  // the source's, then its own binding's call
  EXPECT_EQ(copy->listeners.Owner<BoundOwner>(), copy.get());
  EXPECT_FALSE(copy->listeners.OwnsOwner());
  EXPECT_EQ(copy->listeners.Size(), 1u);
  EXPECT_EQ(copy->count.Observers().size(), 2u);  // its history and its own listener
  EXPECT_EQ(source->count.Observers().size(), 2u);
  source->count.Set(6);
  copy->count.Set(5);
  EXPECT_EQ(source->seen, (std::vector<uint32_t>{3, 4, 6}));
  EXPECT_EQ(copy->seen, (std::vector<uint32_t>{3, 4, 4, 5}));
  source.reset();
  copy->count.Set(7);  // the sanitizers report any listener left on the freed source
  EXPECT_EQ(copy->seen.back(), 7u);
}

TEST(ListenerSet, AnUnboundSetsCopyIsANewSetAndABindingNeedsASetInsideItsOwner) {
  BoundOwner owner;
  DS_ListenerSet stored;
  stored.SetOwner(&owner);
  DS_AttachListener(stored, owner.count, &BoundOwner::OnCount);
  const DS_ListenerSet copy(stored);
  EXPECT_EQ(copy.Owner<BoundOwner>(), nullptr);
  EXPECT_TRUE(copy.OwnsOwner());
  EXPECT_EQ(copy.Size(), 0u);
  DS_ListenerSet outside;
  EXPECT_THROW(outside.Bind(&owner, &BoundOwner::Attach), std::logic_error);
  EXPECT_EQ(outside.Size(), 0u);
}

TEST(Listeners, AttachingNeedsTheOwnerStoredFirst) {
  DS_ListenerSet set;
  MediaParamT<uint32_t> count(0);
  EXPECT_THROW(DS_AttachListener(set, count, &Owner::OnCount), std::logic_error);
}

}  // namespace
