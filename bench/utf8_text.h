// Prose beyond ASCII for the micro-benchmarks: Cyrillic and CJK sentences from a fixed seed,
// about 2 MB, every character of two or three bytes but the blanks and the punctuation.
#pragma once

#include <string>
#include <string_view>

#include "c_text.h"

namespace tinct::bench {

inline const std::string& utf8Prose() {
  static const std::string text = [] {
    static constexpr std::string_view kWords[] = {
        "Съешь",  "же",    "ещё",  "этих",    "мягких",         "французских", "булок",
        "да",     "выпей", "чаю",  "Широкая", "электрификация", "южных",       "губерний",
        "日本語", "の",    "文章", "を",      "表示",           "する",        "端末",
        "中文",   "字符",  "测试", "漢字",    "かな",           "カタカナ",    "색깔"};
    Rng rng(7);
    std::string s;
    while (s.size() < (2u << 20)) {
      for (int w = 0, n = 4 + static_cast<int>(rng.below(10)); w < n; ++w) {
        if (w > 0) s += ' ';
        s += rng.pick(kWords);
      }
      s += rng.below(4) == 0 ? ".\n" : ", ";
    }
    return s;
  }();
  return text;
}

}  // namespace tinct::bench
