#pragma once
// One place of the tool-panel band: the panel there, both as its own class and
// as a window. Fill records the calls the band makes on a panel without naming
// its class (the post-load refresh, enabling, entry creation), so callers need
// only this header; a panel without such a call answers false.
#include <type_traits>
#include <utility>

class VaskWindow;

namespace BUIPanelSlotDetail
{
template <class P, class = void>
struct HasPostLoad : std::false_type {};
template <class P>
struct HasPostLoad<P, std::void_t<decltype(std::declval<P &>().PostLoad())>> : std::true_type {};

template <class P, class = void>
struct HasSetEnabled : std::false_type {};
template <class P>
struct HasSetEnabled<P, std::void_t<decltype(std::declval<P &>().SetEnabled(true))>> : std::true_type {};

template <class P, class = void>
struct HasCreateLogEntry : std::false_type {};
template <class P>
struct HasCreateLogEntry<P, std::void_t<decltype(bool(std::declval<P &>().CreateLogEntry(0)))>> : std::true_type {};

template <class P, class = void>
struct HasCreateProcessEntry : std::false_type {};
template <class P>
struct HasCreateProcessEntry<P, std::void_t<decltype(bool(std::declval<P &>().CreateProcessEntry(0)))>>
    : std::true_type {};
} // namespace BUIPanelSlotDetail

template <class Panel>
class BUIPanelSlot
{
public:
    // The panel's class must be complete here.
    void Fill(Panel *panel)
    {
        namespace d = BUIPanelSlotDetail;
        m_pPanel = panel;
        m_pWindow = panel;
        if constexpr (d::HasPostLoad<Panel>::value)
            m_postLoad = [](Panel *p) { p->PostLoad(); };
        if constexpr (d::HasSetEnabled<Panel>::value)
            m_setEnabled = [](Panel *p, bool on) { p->SetEnabled(on); };
        if constexpr (d::HasCreateLogEntry<Panel>::value)
            m_createEntry = [](Panel *p, int type) { return bool(p->CreateLogEntry(type)); };
        else if constexpr (d::HasCreateProcessEntry<Panel>::value)
            m_createEntry = [](Panel *p, int type) { return bool(p->CreateProcessEntry(type)); };
    }

    // Null before Fill and after Release.
    Panel *Get() const { return m_pPanel; }
    // The panel as a window; null before Fill and after Release.
    VaskWindow *Window() const { return m_pWindow; }

    // False (nothing done) when the panel has no such operation.
    bool PostLoad() const
    {
        if (m_pPanel == nullptr || m_postLoad == nullptr)
            return false;
        m_postLoad(m_pPanel);
        return true;
    }
    bool SetEnabled(bool on) const
    {
        if (m_pPanel == nullptr || m_setEnabled == nullptr)
            return false;
        m_setEnabled(m_pPanel, on);
        return true;
    }
    // The log panel's CreateLogEntry or the render-queue panel's
    // CreateProcessEntry; false when the place has neither.
    bool CreateEntry(int type) const
    {
        if (m_pPanel == nullptr || m_createEntry == nullptr)
            return false;
        return m_createEntry(m_pPanel, type);
    }

    // Forgets the window (its owner destroys it).
    void Release()
    {
        m_pPanel = nullptr;
        m_pWindow = nullptr;
    }

private:
    Panel *m_pPanel = nullptr;
    VaskWindow *m_pWindow = nullptr;
    void (*m_postLoad)(Panel *) = nullptr;
    void (*m_setEnabled)(Panel *, bool) = nullptr;
    bool (*m_createEntry)(Panel *, int) = nullptr;
};
