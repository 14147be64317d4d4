// The reference compiler writes each object followed by the objects it
// names, each of those followed by its own, and then drops the copies:
// objects whose bytes are the same (the same file named twice, or two files
// that compile alike) lie once, where their last copy lay. So a child that
// two objects name lies after the second of them, not after the first.
//
// The last copies' order is found without writing the copies out: a walk
// that visits an object's children from the last to the first and lists
// each object after its children meets every object at its last copy, in
// reverse.

#include "toolchain/spin/object_layout.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "p8x32a/memory.h"

namespace owlet::spin {
namespace {

// Objects that lie once: one class for each distinct set of bytes, its own
// and its children's.
class Classes {
public:
  int Of(const CompiledObject* o) {
    if (auto it = classOf_.find(o); it != classOf_.end()) return it->second;
    std::vector<int> children;
    for (const CompiledObject* c : o->instances) children.push_back(Of(c));
    auto [it, added] = byContent_.try_emplace(std::make_tuple(o->own, o->varBytes, children),
                                              static_cast<int>(members_.size()));
    if (added) {
      members_.push_back(o);
      children_.push_back(children);
    }
    return classOf_[o] = it->second;
  }

  const CompiledObject* Member(int c) const { return members_[static_cast<size_t>(c)]; }
  const std::vector<int>& Children(int c) const { return children_[static_cast<size_t>(c)]; }
  size_t Count() const { return members_.size(); }

private:
  std::map<const CompiledObject*, int> classOf_;
  std::map<std::tuple<std::vector<uint8_t>, uint32_t, std::vector<int>>, int> byContent_;
  std::vector<const CompiledObject*> members_;
  std::vector<std::vector<int>> children_;
};

// The classes in the order their last copies lie, the top's first.
std::vector<int> Order(const Classes& classes, int top) {
  std::vector<int> listed;
  std::vector<bool> seen(classes.Count(), false);
  struct Visit {
    int object;
    size_t next;  // children visited so far, from the last
  };
  std::vector<Visit> walk{{top, 0}};
  seen[static_cast<size_t>(top)] = true;
  while (!walk.empty()) {
    Visit& v = walk.back();
    const std::vector<int>& children = classes.Children(v.object);
    if (v.next == children.size()) {
      listed.push_back(v.object);
      walk.pop_back();
      continue;
    }
    const int child = children[children.size() - 1 - v.next++];
    if (seen[static_cast<size_t>(child)]) continue;
    seen[static_cast<size_t>(child)] = true;
    walk.push_back({child, 0});
  }
  std::reverse(listed.begin(), listed.end());
  return listed;
}

}  // namespace

std::vector<uint8_t> LinkObjects(const CompiledObject& top) {
  Classes classes;
  const std::vector<int> order = Order(classes, classes.Of(&top));
  std::vector<uint32_t> at(classes.Count());
  uint32_t size = 0;
  for (int c : order) {
    at[static_cast<size_t>(c)] = size;
    size += static_cast<uint32_t>(classes.Member(c)->own.size());
  }
  std::vector<uint8_t> bytes;
  for (int c : order) {
    const CompiledObject& o = *classes.Member(c);
    const size_t base = bytes.size();
    bytes.insert(bytes.end(), o.own.begin(), o.own.end());
    uint32_t var = o.varBytes;
    for (size_t k = 0; k < o.instances.size(); ++k) {
      const size_t entry = base + o.objectTable + p8x32a::kLongBytes * k;
      const int child = classes.Children(c)[k];
      PutWord(bytes, entry, (at[static_cast<size_t>(child)] - at[static_cast<size_t>(c)]) & 0xFFFF);
      PutWord(bytes, entry + 2, var);
      var += o.instances[k]->totalVarBytes;
    }
  }
  return bytes;
}

}  // namespace owlet::spin
