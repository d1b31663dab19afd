#include "core/data/change_listeners.h"

DS_ListenerSet::DS_ListenerSet(const DS_ListenerSet& source) : m_OwnerOffset(source.m_OwnerOffset), m_Bind(source.m_Bind) {
  if (!m_Bind) return;
  // This set is the same member of the owner being copied as the source's set is of the source.
  m_Owner = reinterpret_cast<char*>(this) - m_OwnerOffset;
  m_OwnsOwner = false;
  m_DeleteOwner = source.m_DeleteOwner;
  m_Bind(m_Owner);
}

DS_ListenerSet::~DS_ListenerSet() {
  // In list order: each listener leaves its parameter if that is still alive.
  for (auto& listener : m_Listeners) listener.reset();
  if (m_OwnsOwner && m_Owner && m_DeleteOwner) m_DeleteOwner(m_Owner);
  m_Listeners.clear();
}
