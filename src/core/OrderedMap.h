/*
 * Keeps the entries in a linked list that fixes their order, and adds a hash index from key to
 * list node once a linear search would get long. Lookups go through Locate, which picks the
 * search, while Append and Erase add and remove single entries and keep list and index in step.
 * With text keys the index holds views into the strings of the list nodes, so an index entry must
 * go before its node does.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qm {

/// A map that iterates in insertion order. References and iterators stay valid until their own entry is removed.
/// Small maps are searched in a line; the hash index is only built once it pays.
template <class Key, class Value, class Hash = void>
class OrderedMap {
    using Entries = std::list<std::pair<const Key, Value>>;
    /// Text keys are looked up and indexed as views, so neither copies the text.
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    using Hasher = std::conditional_t<std::is_void_v<Hash>, std::hash<KeyView>, Hash>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        // Goes through Set, so a repeated key keeps its first place but takes its last value:
        // {a:1, b:2, a:3} becomes a:3, b:2.
        for (const auto& [key, value] : entries) Set(key, value);
    }
    // The index can't be copied, since its iterators and views point into the nodes of `other`; it
    // is rebuilt over the new list.
    OrderedMap(const OrderedMap& other) : _entries(other._entries) { IndexWhenLarge(); }
    OrderedMap(OrderedMap&&) noexcept = default;
    // Takes its argument by value, so a copy is complete before anything here changes, and
    // assigning a map to itself does no harm. Swapping lists keeps their nodes, so each index
    // still fits the list it moves with. The old entries die with `other`.
    OrderedMap& operator=(OrderedMap other) noexcept {
        _entries.swap(other._entries);
        _index.swap(other._index);
        return *this;
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() {
        _index.reset();
        _entries.clear();
    }

    /// The key's value, or null.
    Value* Find(const KeyView& key) {
        const auto entry = Locate(key);
        return entry == end() ? nullptr : &entry->second;
    }
    // The cast is sound because neither Find nor Locate changes the map; they only lack a const
    // form.
    const Value* Find(const KeyView& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const KeyView& key) const { return Find(key) != nullptr; }
    Value GetOr(const KeyView& key, Value fallback) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }
    Value& At(const KeyView& key) {
        if (Value* value = Find(key)) return *value;
        throw std::out_of_range("The key is not in the map.");
    }
    const Value& At(const KeyView& key) const { return const_cast<OrderedMap*>(this)->At(key); }

    /// The key's value, added with its default when missing.
    Value& operator[](const KeyView& key) {
        Value* value = Find(key);
        return value ? *value : Append(key, Value());
    }
    /// Adds or replaces; a replaced entry keeps its place.
    Value& Set(const KeyView& key, Value value) {
        Value* existing = Find(key);
        return existing ? (*existing = std::move(value)) : Append(key, std::move(value));
    }
    /// Adds unless the key is there already.
    bool TryAdd(const KeyView& key, Value value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    bool Remove(const KeyView& key) {
        const auto entry = Locate(key);
        if (entry == end()) return false;
        Erase(entry);
        return true;
    }
    /// Removes the entries for which `matches(key, value)` holds and counts them.
    template <class Predicate>
    int RemoveIf(Predicate matches) {
        const std::size_t before = size();
        // Erase gives the entry after the removed one, so the loop never steps on from a dead
        // iterator.
        for (auto entry = begin(); entry != end();) {
            entry = matches(entry->first, entry->second) ? Erase(entry) : std::next(entry);
        }
        return static_cast<int>(before - size());
    }

    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : _entries) keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const auto& entry : _entries) values.push_back(entry.second);
        return values;
    }

    /// The same keys with the same values, in any order.
    bool operator==(const OrderedMap& other) const {
        // Keys are unique, so with equal sizes it is enough to look up this map's entries in the
        // other; no key can be left over there.
        return size() == other.size() && std::all_of(begin(), end(), [&](const value_type& entry) {
                   const Value* value = other.Find(entry.first);
                   return value && *value == entry.second;
               });
    }

private:
    using Index = std::unordered_map<KeyView, iterator, Hasher>;
    // The 17th entry builds the index. Removals don't drop it again; a map that shrinks stays
    // indexed until it is cleared or assigned to.
    static constexpr std::size_t LargestUnindexedSize = 16;

    iterator Locate(const KeyView& key) {
        if (!_index) return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; });
        const auto found = _index->find(key);
        return found == _index->end() ? end() : found->second;
    }
    Value& Append(const KeyView& key, Value&& value) {
        const auto entry = _entries.emplace(end(), key, std::move(value));
        if (_index) {
            _index->emplace(entry->first, entry);
        } else {
            // The new entry is already in the list, so a build that starts here picks it up too.
            IndexWhenLarge();
        }
        return entry->second;
    }
    iterator Erase(iterator entry) {
        // Must come before the list erase: the key is read from the node, and a text key in the
        // index points into it.
        if (_index) _index->erase(entry->first);
        return _entries.erase(entry);
    }
    void IndexWhenLarge() {
        if (size() <= LargestUnindexedSize) return;
        _index = std::make_unique<Index>();
        for (auto entry = begin(); entry != end(); ++entry) _index->emplace(entry->first, entry);
    }

    // Declared before the index, so it is destroyed after it and the index's views never outlive
    // their text.
    Entries _entries;
    std::unique_ptr<Index> _index;
};

}  // namespace qm
