// TextMemo: values worked out once per distinct text, for the loops of a
// long run whose items mostly carry one of a few texts (category lists).
// The latest answer is looked at first, as neighbouring items mostly carry
// the same text; the memo is emptied once it holds `limit` texts, so that a
// run over many distinct texts does not grow it without end. An answer holds
// until the next Get.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace qy {

template <class V>
class TextMemo {
public:
  explicit TextMemo(std::size_t limit) : limit_(limit) {}
  TextMemo(const TextMemo&) = delete;
  TextMemo& operator=(const TextMemo&) = delete;

  // The value of the text, made by make() at its first ask (a make that
  // fails leaves the memo as it was).
  template <class Make>
  const V& Get(const std::string& sText, Make&& make) {
    if (last_ && last_->first == sText) return last_->second;
    auto found = values_.find(sText);
    if (found == values_.end()) {
      V value = make();
      if (values_.size() >= limit_) values_.clear();
      found = values_.emplace(sText, std::move(value)).first;
    }
    // An entry stays where it is until the memo is emptied.
    last_ = &*found;
    return last_->second;
  }
  void Clear() {
    values_.clear();
    last_ = nullptr;
  }

private:
  std::size_t limit_;
  std::unordered_map<std::string, V> values_;
  const std::pair<const std::string, V>* last_ = nullptr;
};

}  // namespace qy
