#include "foundations/MemoryTreePanel.h"

#include "foundations/Format.h"
#include "foundations/WriteBehind.h"

#include <algorithm>
#include <charconv>
#include <type_traits>
#include <vector>

MemoryTreePanel::MemoryTreePanel() {
    m_Root = AddItem(kNoItem, "All Objects", TreeImage::Object3do);
}

void MemoryTreePanel::Item::SetText(std::string_view text, TextPool& pool) {
    // The old text goes last: the new one may be a part of it.
    const std::uint32_t oldLength = length;
    char* old = oldLength > kInline ? heapText : nullptr;
    const std::size_t n = text.size();
    char* to = n > TextPool::kLargest ? new char[n] : n > kInline ? pool.Take(n) : inlineText;
    std::memmove(to, text.data(), n);
    if (to != inlineText)
        heapText = to;
    length = static_cast<std::uint32_t>(n);
    if (oldLength > TextPool::kLargest)
        delete[] old;
    else if (old)
        pool.Give(old, oldLength);
}

void MemoryTreePanel::Item::FreeText(TextPool& pool) {
    if (length > TextPool::kLargest)
        delete[] heapText;
    else if (length > kInline)
        pool.Give(heapText, length);
    length = 0;
}

void MemoryTreePanel::Release(TreeItem item) {
    auto number = static_cast<std::uint32_t>(item);
    Item& i = Slot(number);
    i.FreeText(m_Texts);
    i.image = 0;
    i.object = nullptr;
    i.parent = i.first = i.last = i.next = i.prev = kNoItem;
    i.fill = nullptr;
    i.expanded = false;
    i.live = false;
    // Freed slots are linked through their own `next`: releasing never allocates, so a tree
    // can be taken down while an allocation failure is being handled.
    i.next = m_FreeHead;
    m_FreeHead = number;
    --m_Live;
}

void MemoryTreePanel::AddChildrenLater(TreeItem item, Fill fill) {
    if (Item* i = Find(item); i && fill)
        i->fill = std::move(fill);
}

void MemoryTreePanel::AddMoreChildrenLater(TreeItem item, Fill more) {
    Item* i = Find(item);
    if (!i || !more)
        return;
    FillNow(item, true); // an earlier held batch comes first
    i->fill = std::move(more);
}

void MemoryTreePanel::FillAfter(TreeItem parent, TreeItem last) const {
    for (const Item* p = Find(parent); p && p->fill; p = Find(parent)) {
        FillNow(parent, false);
        const Item* l = Find(last);
        if (!l || l->next)
            return;
    }
}

bool MemoryTreePanel::HasHeldChildren(TreeItem item) const {
    const Item* i = Find(item);
    return i && i->fill;
}

void MemoryTreePanel::FillNow(TreeItem item, bool all) const {
    // The panel is only logically const: the children were always there to be read.
    auto* self = const_cast<MemoryTreePanel*>(this);
    Item* i = self->Find(item);
    if (!i || !i->fill)
        return;
    // A batch may hold back the next one: run until one adds something (or, with `all`, until
    // none is left).
    while (i && i->fill) {
        Fill fill = std::move(i->fill);
        i->fill = nullptr;
        TreeItem before = i->last;
        fill(*self, item);
        i = self->Find(item);
        if (!i || (!all && i->last != before))
            return;
    }
}

TreeItem MemoryTreePanel::AddItem(TreeItem parent, std::string_view text, TreeImage image) {
    Item* p = nullptr;
    if (parent) {
        p = Find(parent);
        if (p && p->fill) {
            FillNow(parent, true); // the held children come first
            p = Find(parent);
        }
        if (!p)
            return kNoItem;
    }
    std::uint32_t number;
    if (m_FreeHead) {
        number = m_FreeHead;
        m_FreeHead = static_cast<std::uint32_t>(Slot(number).next);
        Slot(number).next = kNoItem;
        ++Slot(number).generation;
    } else {
        if (m_SlotCount % kChunk == 0)
            m_Chunks.push_back(std::make_unique<Item[]>(kChunk));
        number = ++m_SlotCount;
    }
    Item& item = Slot(number);
    TreeItem id = (static_cast<TreeItem>(item.generation) << 32) | number;
    item.live = true;
    ++m_Live;
    item.SetText(text, m_Texts);
    item.image = TreeImageIndex(image);
    item.parent = parent;
    TreeItem& last = p ? p->last : m_LastTop;
    item.prev = last;
    if (last)
        Find(last)->next = id;
    else if (p)
        p->first = id;
    last = id;
    if (m_Root)
        Find(m_Root)->expanded = true;
    return id;
}

TreeItem MemoryTreePanel::AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                                      bool attach) {
    TextBuilder out;
    text.Write(out);
    TreeItem item = AddItem(parent, out.View(), image);
    if (attach)
        if (Item* i = Find(item))
            i->object = text.source;
    return item;
}

void MemoryTreePanel::SetItemObject(TreeItem item, Observer* object) {
    if (Item* i = Find(item))
        i->object = object;
}

Observer* MemoryTreePanel::GetItemObject(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->object : nullptr;
}

void MemoryTreePanel::DeleteItem(TreeItem item) {
    Item* i = Find(item);
    if (!i)
        return;
    // Unlink from the siblings, then erase the whole subtree without recursion.
    if (i->prev)
        Find(i->prev)->next = i->next;
    else if (Item* p = Find(i->parent))
        p->first = i->next;
    if (i->next)
        Find(i->next)->prev = i->prev;
    else if (Item* p = Find(i->parent))
        p->last = i->prev;
    else if (m_LastTop == item)
        m_LastTop = i->prev;
    if (item == m_Root)
        m_Root = kNoItem;
    // Depth first through the items' own links, without a list of its own (no allocation):
    // each leaf goes, and its parent's first child becomes the next sibling.
    TreeItem cur = item;
    for (;;) {
        Item* c = Find(cur);
        if (c->first) {
            cur = c->first;
            continue;
        }
        const TreeItem parent = c->parent, next = c->next;
        Release(cur);
        if (cur == item)
            return;
        Find(parent)->first = next;
        cur = next ? next : parent;
    }
}

void MemoryTreePanel::Expand(TreeItem item) {
    if (Item* i = Find(item))
        i->expanded = true;
}

void MemoryTreePanel::EnsureVisible(TreeItem item) {
    for (TreeItem p = GetParentItem(item); p; p = GetParentItem(p))
        Expand(p);
}

TreeItem MemoryTreePanel::GetParentItem(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->parent : kNoItem;
}

TreeItem MemoryTreePanel::FillAndGetChild(TreeItem item) const {
    FillNow(item, false);
    const Item* i = Find(item);
    return i ? i->first : kNoItem;
}

std::string MemoryTreePanel::GetItemText(TreeItem item) const {
    return std::string(ItemText(item));
}

std::string_view MemoryTreePanel::ItemText(TreeItem item) const {
    const Item* i = Find(item);
    return i ? std::string_view(i->Text(), i->length) : std::string_view();
}

int MemoryTreePanel::GetItemImage(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->image : -1;
}

bool MemoryTreePanel::IsExpanded(TreeItem item) const {
    const Item* i = Find(item);
    return i && i->expanded;
}

namespace {
const char kSpaces[] = "                                                                ";
} // namespace

namespace {

// With the panel's own type, so that a MemoryTreePanel's calls are direct and inline.
template <typename Panel>
void PrintItems(Panel& panel, std::ostream& out, bool expand, bool images, bool release,
                TreeItem only = kNoItem, std::size_t base = 0, const PrintAside* aside = nullptr) {
    // Depth-first without recursion: node trees can be thousands of levels deep. The stack holds
    // the path from the top: each frame is an item whose subtree is being printed. A child's
    // expansion only changes what lies below it, never its siblings, so the next sibling is
    // taken once an item's subtree is done. With `release` the done item is deleted then:
    // expanding only ever looks at the item being expanded, its ancestors and the items it adds.
    struct Frame {
        TreeItem item;
        std::size_t depth;
    };
    std::vector<Frame> stack;
    // Lines are gathered and written in large pieces, but always before the model is asked for
    // more (it may log), so the stream sees the same writes in the same order.
    constexpr bool memory = std::is_same_v<Panel, MemoryTreePanel>;
    std::string lines;
    constexpr std::size_t kChunk = 1 << 16;
    lines.reserve(kChunk + 4096);
    auto flush = [&] {
        if (lines.empty())
            return;
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        lines.clear();
    };
    // A file being made gets each line built in its buffer: the listing's bytes copied once
    // less. Nothing else writes to such a target, so the order is the same.
    WriteBehindBuf* direct = nullptr;
    if constexpr (memory)
        direct = dynamic_cast<WriteBehindBuf*>(out.rdbuf());
    auto directLine = [&](std::size_t depth, const MemoryTreePanel::LineView& line) {
        char number[16];
        char* numberEnd = number;
        if (images) {
            numberEnd = std::to_chars(number, number + sizeof number, line.image).ptr;
            *numberEnd++ = '|';
        }
        const std::size_t indent = (base + depth) * 2;
        const auto prefix = static_cast<std::size_t>(numberEnd - number);
        const std::size_t n = indent + prefix + line.text.size() + 1;
        if (n > direct->Capacity()) {
            for (std::size_t i = 0; i < indent; ++i)
                direct->sputc(' ');
            direct->sputn(number, static_cast<std::streamsize>(prefix));
            direct->sputn(line.text.data(), static_cast<std::streamsize>(line.text.size()));
            direct->sputc('\n');
            return;
        }
        char* p = direct->Room(n);
        std::memset(p, ' ', indent);
        p += indent;
        std::memcpy(p, number, prefix);
        p += prefix;
        std::memcpy(p, line.text.data(), line.text.size());
        p[line.text.size()] = '\n';
        direct->Wrote(n);
    };
    const TreeItem asideItem = aside && aside->print ? aside->item : kNoItem;
    for (TreeItem top = only ? only : panel.GetRootItem(); top;
         top = only ? kNoItem : panel.GetNextSiblingItem(top)) {
        TreeItem item = top;
        std::size_t depth = 0;
        while (item) {
            if (item == asideItem && depth > 0) {
                // Its line and subtree come from elsewhere, in their place.
                flush();
                aside->print(out);
            } else {
            auto image = [&](int index) {
                char number[16];
                lines.append(number, std::to_chars(number, number + sizeof number, index).ptr);
                lines += '|';
            };
            if constexpr (memory) {
                MemoryTreePanel::LineView line = panel.Line(item);
                if (direct) {
                    directLine(depth, line);
                } else {
                    lines.append((base + depth) * 2, ' ');
                    if (images)
                        image(line.image);
                    lines += line.text;
                    lines += '\n';
                    if (lines.size() >= kChunk || line.held)
                        flush();
                }
            } else {
                lines.append((base + depth) * 2, ' ');
                if (images)
                    image(panel.GetItemImage(item));
                lines += panel.GetItemText(item);
                lines += '\n';
                flush(); // another panel's questions may log
            }
            if (expand && panel.GetChildItem(item)) {
                flush();
                TreeItemExpanding(panel, item);
                panel.Expand(item);
            }
            if (TreeItem child = panel.GetChildItem(item)) {
                stack.push_back({item, depth});
                item = child;
                ++depth;
                continue;
            }
            }
            // Done with a leaf: go to the next sibling of it or of the nearest ancestor.
            for (;;) {
                TreeItem next = depth > 0 ? panel.GetNextSiblingItem(item) : kNoItem;
                if (release && depth > 0)
                    panel.DeleteItem(item);
                if (next) {
                    item = next;
                    break;
                }
                if (stack.empty()) {
                    item = kNoItem;
                    break;
                }
                item = stack.back().item;
                depth = stack.back().depth;
                stack.pop_back();
            }
        }
    }
    flush();
}

} // namespace

void PrintTree(ITreePanel& panel, std::ostream& out, bool expand, bool images, bool release,
               const PrintAside& aside) {
    if (auto* memory = dynamic_cast<MemoryTreePanel*>(&panel))
        PrintItems(*memory, out, expand, images, release, kNoItem, 0, &aside);
    else
        PrintItems(panel, out, expand, images, release, kNoItem, 0, &aside);
}

void PrintSubtree(MemoryTreePanel& panel, TreeItem item, std::size_t depth, std::ostream& out,
                  bool expand, bool images) {
    if (item)
        PrintItems(panel, out, expand, images, true, item, depth);
}

void MemoryTreePanel::SetItemText(TreeItem item, const std::string& text) {
    if (Item* i = Find(item))
        i->SetText(text, m_Texts);
}
