#include "editor/model/BidiLevels.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace DerizeVizo::BidiLevels {

namespace {

using D = QChar::Direction;

constexpr int kDeepest = 125;
constexpr char32_t kParagraphSeparator = 0x2029;

bool IsolateOpener(D d) { return d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI; }
bool SetAside(D d) {
  return d == QChar::DirRLE || d == QChar::DirLRE || d == QChar::DirRLO || d == QChar::DirLRO || d == QChar::DirPDF ||
         d == QChar::DirBN;
}
bool Neutral(D d) {
  return d == QChar::DirB || d == QChar::DirS || d == QChar::DirWS || d == QChar::DirON || IsolateOpener(d) ||
         d == QChar::DirPDI;
}
// The strong direction a type stands for among neutrals (numbers read
// right to left there), or ON for none.
D StrongOf(D d) {
  if (d == QChar::DirL) return QChar::DirL;
  if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirEN || d == QChar::DirAN) return QChar::DirR;
  return QChar::DirON;
}

// Direction types, a byte each (a line of megabytes is read at once).
class Types {
 public:
  struct Ref {
    quint8& b;
    operator D() const { return static_cast<D>(b); }
    Ref& operator=(D d) {
      b = static_cast<quint8>(d);
      return *this;
    }
  };
  void Assign(size_t n, D d) { v.assign(n, static_cast<quint8>(d)); }
  Ref operator[](size_t i) { return {v[i]}; }
  D operator[](size_t i) const { return static_cast<D>(v[i]); }

 private:
  std::vector<quint8> v;
};

class Resolver {
 public:
  explicit Resolver(std::u32string_view text) : t(text), n(static_cast<qint64>(text.size())) {
    cls.Assign(t.size(), QChar::DirL);
    for (size_t i = 0; i < t.size(); ++i) cls[i] = QChar::direction(t[i]);
    type = cls;
    level.assign(t.size(), 0);
  }

  std::vector<quint8> Resolve() {
    MatchIsolates();
    Explicit();
    RunSequences();
    // What was set aside takes the level of what stands before it (a
    // character that ends a paragraph standing at the row's level, as a
    // line shows it).
    quint8 before = 0;
    for (qint64 i = 0; i < n; ++i) {
      if (SetAside(cls[At(i)]))
        level[At(i)] = before;
      else
        before = cls[At(i)] == QChar::DirB ? 0 : level[At(i)];
    }
    return std::move(level);
  }

 private:
  static size_t At(qint64 i) { return static_cast<size_t>(i); }

  // Each isolate opener's closing mark (or -1) and back, as nesting pairs
  // them; a paragraph separator closes everything.
  void MatchIsolates() {
    closer.assign(t.size(), -1);
    std::vector<qint32> open;
    for (qint64 i = 0; i < n; ++i) {
      const D d = cls[At(i)];
      if (IsolateOpener(d)) {
        open.push_back(static_cast<qint32>(i));
      } else if (d == QChar::DirPDI && !open.empty()) {
        closer[At(open.back())] = static_cast<qint32>(i);
        open.pop_back();
      } else if (t[At(i)] == kParagraphSeparator) {
        open.clear();
      }
    }
  }

  // Whether the first strong letter after an opener at i, inside its
  // isolate (nested ones passed over), reads right to left. (From the end
  // back, so the text is read once.)
  void FirstStrong() {
    firstStrong.Assign(t.size() + 1, QChar::DirON);
    for (qint64 i = n; i-- > 0;) {
      const D d = cls[At(i)];
      D s = QChar::DirON;
      if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL)
        s = d;
      else if (d == QChar::DirPDI || t[At(i)] == kParagraphSeparator)
        s = QChar::DirON;
      else if (IsolateOpener(d))
        s = closer[At(i)] >= 0 ? firstStrong[At(closer[At(i)] + 1)] : QChar::DirON;
      else
        s = firstStrong[At(i + 1)];
      firstStrong[At(i)] = s;
    }
  }

  void Explicit() {
    FirstStrong();
    struct Entry {
      quint8 level;
      D override;  // DirL, DirR, or DirON for none
      bool isolate;
    };
    std::array<Entry, kDeepest + 2> stack{};
    size_t depth = 1;
    stack[0] = {0, QChar::DirON, false};
    int overflowIsolates = 0, overflowEmbeddings = 0, validIsolates = 0;
    // An override open at a paragraph separator goes on past it, as the
    // toolkit reads a row, at the row's own level and so left to right,
    // until an embedding, override or isolate opens.
    bool carried = false;
    const auto overriding = [&] { return depth == 1 && carried ? QChar::DirL : stack[depth - 1].override; };
    const auto forced = [&](size_t i) {
      if (overriding() != QChar::DirON) type[i] = overriding();
    };
    for (qint64 k = 0; k < n; ++k) {
      const size_t i = At(k);
      const D d = cls[i];
      const quint8 current = stack[depth - 1].level;
      // (The toolkit ends a paragraph at this separator alone, of the
      // characters the algorithm ends one at: after the others, whatever
      // is open stays open.)
      if (t[i] == kParagraphSeparator) {
        level[i] = 0;
        carried = overriding() != QChar::DirON;
        depth = 1;
        overflowIsolates = overflowEmbeddings = validIsolates = 0;
        continue;
      }
      switch (d) {
        case QChar::DirRLE:
        case QChar::DirLRE:
        case QChar::DirRLO:
        case QChar::DirLRO: {
          level[i] = current;
          const bool rtl = d == QChar::DirRLE || d == QChar::DirRLO;
          const int next = rtl ? (current + 1) | 1 : (current + 2) & ~1;
          if (next <= kDeepest && overflowIsolates == 0 && overflowEmbeddings == 0) {
            const D override = d == QChar::DirRLO ? QChar::DirR : d == QChar::DirLRO ? QChar::DirL : QChar::DirON;
            stack[depth++] = {static_cast<quint8>(next), override, false};
            carried = false;
          } else if (overflowIsolates == 0) {
            ++overflowEmbeddings;
          }
          break;
        }
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI: {
          level[i] = current;
          forced(i);
          const bool rtl =
              d == QChar::DirRLI ||
              (d == QChar::DirFSI && (firstStrong[i + 1] == QChar::DirR || firstStrong[i + 1] == QChar::DirAL));
          const int next = rtl ? (current + 1) | 1 : (current + 2) & ~1;
          if (next <= kDeepest && overflowIsolates == 0 && overflowEmbeddings == 0) {
            ++validIsolates;
            stack[depth++] = {static_cast<quint8>(next), QChar::DirON, true};
            carried = false;
          } else {
            ++overflowIsolates;
          }
          break;
        }
        case QChar::DirPDI:
          if (overflowIsolates > 0) {
            --overflowIsolates;
          } else if (validIsolates > 0) {
            overflowEmbeddings = 0;
            while (!stack[depth - 1].isolate) --depth;
            --depth;
            --validIsolates;
          }
          level[i] = stack[depth - 1].level;
          forced(i);
          break;
        case QChar::DirPDF:
          if (overflowIsolates == 0) {
            if (overflowEmbeddings > 0)
              --overflowEmbeddings;
            else if (!stack[depth - 1].isolate && depth >= 2)
              --depth;
          }
          level[i] = stack[depth - 1].level;
          break;
        case QChar::DirBN:
          level[i] = current;
          break;
        default:
          level[i] = current;
          forced(i);
          break;
      }
    }
  }

  // The level runs of what is not set aside, joined across isolates into
  // sequences, each resolved on its own.
  void RunSequences() {
    std::vector<qint32> kept;
    kept.reserve(t.size());
    for (qint64 i = 0; i < n; ++i)
      if (!SetAside(cls[At(i)])) kept.push_back(static_cast<qint32>(i));
    if (kept.empty()) return;
    struct Run {
      size_t from, to;  // indexes into kept
    };
    std::vector<Run> runs;
    for (size_t k = 0; k < kept.size();) {
      size_t e = k + 1;
      // (A paragraph separator begins a run: what stands before it only
      // bounds what follows it, as the levels either side do.)
      while (e < kept.size() && level[At(kept[e])] == level[At(kept[k])] && t[At(kept[e])] != kParagraphSeparator) ++e;
      runs.push_back({k, e});
      k = e;
    }
    // The run a closing mark begins, by the mark's place.
    std::unordered_map<qint32, size_t> runStartingAt;  // (those a closing mark begins)
    for (size_t r = 0; r < runs.size(); ++r)
      if (cls[At(kept[runs[r].from])] == QChar::DirPDI) runStartingAt.emplace(kept[runs[r].from], r);
    std::vector<char> joined(runs.size(), 0);
    // (Sequences resolved before change the levels they hold: what bounds
    // the next is read from the levels the embeddings give.)
    const std::vector<quint8> embedded = level;
    // The level beside each run before it and after it, past paragraph
    // separators (what follows one bounds what precedes it, and the other
    // way round): found once, as a row may hold a run of many of them. (A
    // separator begins its run, so a run of one is one alone.)
    const auto separatorAlone = [&](const Run& run) {
      return run.to - run.from == 1 && t[At(kept[run.from])] == kParagraphSeparator;
    };
    std::vector<quint8> beside(2 * runs.size(), 0);
    for (size_t r = 1; r < runs.size(); ++r)
      beside[2 * r] = separatorAlone(runs[r - 1]) ? beside[2 * r - 2] : embedded[At(kept[runs[r - 1].to - 1])];
    for (size_t r = runs.size() - 1; r-- > 0;) {
      const Run& next = runs[r + 1];
      const bool separator = t[At(kept[next.from])] == kParagraphSeparator;
      beside[2 * r + 1] =
          separatorAlone(next) ? beside[2 * r + 3] : embedded[At(kept[separator ? next.from + 1 : next.from])];
    }
    std::vector<qint32> sequence;
    for (size_t r = 0; r < runs.size(); ++r) {
      if (joined[r]) continue;
      sequence.clear();
      size_t at = r;
      while (true) {
        for (size_t k = runs[at].from; k < runs[at].to; ++k) sequence.push_back(kept[k]);
        const qint64 last = kept[runs[at].to - 1];
        if (!IsolateOpener(cls[At(last)]) || closer[At(last)] < 0) break;
        const auto found = runStartingAt.find(closer[At(last)]);
        if (found == runStartingAt.end() || joined[found->second]) break;
        const size_t next = found->second;
        joined[next] = 1;
        at = next;
      }
      // What bounds the sequence: the higher of its level and the level
      // beside it, at either end.
      const quint8 own = level[At(sequence.front())];
      const quint8 before = beside[2 * r];
      const quint8 after = IsolateOpener(cls[At(sequence.back())]) ? 0 : beside[2 * at + 1];
      const D sos = std::max(own, before) % 2 ? QChar::DirR : QChar::DirL;
      const D eos = std::max(own, after) % 2 ? QChar::DirR : QChar::DirL;
      Sequence(sequence, own, sos, eos);
    }
  }

  void Sequence(const std::vector<qint32>& s, quint8 own, D sos, D eos) {
    const size_t m = s.size();
    const auto T = [&](size_t k) { return type[At(s[k])]; };
    // Weak types.
    for (size_t k = 0; k < m; ++k) {
      if (T(k) != QChar::DirNSM) continue;
      if (k == 0)
        T(k) = sos;
      else
        T(k) = IsolateOpener(T(k - 1)) || T(k - 1) == QChar::DirPDI ? QChar::DirON : T(k - 1);
    }
    D strong = sos;
    for (size_t k = 0; k < m; ++k) {
      const D d = T(k);
      if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL) strong = d;
      if (d == QChar::DirEN && strong == QChar::DirAL) T(k) = QChar::DirAN;
    }
    for (size_t k = 0; k < m; ++k)
      if (T(k) == QChar::DirAL) T(k) = QChar::DirR;
    for (size_t k = 1; k + 1 < m; ++k) {
      const D d = T(k), b = T(k - 1), a = T(k + 1);
      if (d == QChar::DirES && b == QChar::DirEN && a == QChar::DirEN)
        T(k) = QChar::DirEN;
      else if (d == QChar::DirCS && b == a && (b == QChar::DirEN || b == QChar::DirAN))
        T(k) = b;
    }
    for (size_t k = 0; k < m;) {
      if (T(k) != QChar::DirET) {
        ++k;
        continue;
      }
      size_t e = k;
      while (e < m && T(e) == QChar::DirET) ++e;
      if ((k > 0 && T(k - 1) == QChar::DirEN) || (e < m && T(e) == QChar::DirEN))
        for (size_t j = k; j < e; ++j) T(j) = QChar::DirEN;
      k = e;
    }
    for (size_t k = 0; k < m; ++k)
      if (T(k) == QChar::DirES || T(k) == QChar::DirET || T(k) == QChar::DirCS) T(k) = QChar::DirON;
    strong = sos;
    for (size_t k = 0; k < m; ++k) {
      const D d = T(k);
      if (d == QChar::DirL || d == QChar::DirR) strong = d;
      if (d == QChar::DirEN && strong == QChar::DirL) T(k) = QChar::DirL;
    }
    const D embedding = own % 2 ? QChar::DirR : QChar::DirL;
    Brackets(s, sos, embedding);
    // Neutrals, from the strong types around them.
    for (size_t k = 0; k < m;) {
      if (!Neutral(T(k))) {
        ++k;
        continue;
      }
      size_t e = k;
      while (e < m && Neutral(T(e))) ++e;
      const D before = k == 0 ? sos : StrongOf(T(k - 1));
      const D after = e == m ? eos : StrongOf(T(e));
      const D d = before == after ? before : embedding;
      for (size_t j = k; j < e; ++j) T(j) = d;
      k = e;
    }
    for (size_t k = 0; k < m; ++k) {
      const D d = T(k);
      quint8& l = level[At(s[k])];
      if (own % 2 == 0) {
        if (d == QChar::DirR)
          l = own + 1;
        else if (d == QChar::DirAN || d == QChar::DirEN)
          l = own + 2;
      } else if (d == QChar::DirL || d == QChar::DirEN || d == QChar::DirAN) {
        l = own + 1;
      }
    }
  }

  // Pairs of brackets take the direction of what they enclose, or of what
  // stands before them where that is the only other.
  void Brackets(const std::vector<qint32>& s, D sos, D embedding) {
    const size_t m = s.size();
    const auto T = [&](size_t k) { return type[At(s[k])]; };
    struct Open {
      char32_t closer;
      size_t at;
    };
    std::vector<Open> open;
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t k = 0; k < m; ++k) {
      if (T(k) != QChar::DirON) continue;
      const char32_t c = t[At(s[k])];
      const char32_t mirror = QChar::mirroredChar(c);
      if (mirror == c) continue;
      const QChar::Category category = QChar::category(c);
      if (category == QChar::Punctuation_Open) {
        // (Past that many open, no pair counts at all.)
        if (open.size() == kMostOpenBrackets) return;
        open.push_back({CanonicalBracket(mirror), k});
      } else if (category == QChar::Punctuation_Close) {
        for (size_t j = open.size(); j-- > 0;) {
          if (open[j].closer != CanonicalBracket(c)) continue;
          pairs.emplace_back(open[j].at, k);
          open.resize(j);
          break;
        }
      }
    }
    if (pairs.empty()) return;
    std::sort(pairs.begin(), pairs.end());
    const D opposite = embedding == QChar::DirL ? QChar::DirR : QChar::DirL;
    for (const auto& [from, to] : pairs) {
      bool same = false, other = false;
      for (size_t k = from + 1; k < to && !same; ++k) {
        const D d = StrongOf(T(k));
        same = d == embedding;
        other = other || d == opposite;
      }
      D d = QChar::DirON;
      if (same) {
        d = embedding;
      } else if (other) {
        D before = sos;
        for (size_t k = from; k-- > 0;) {
          const D b = StrongOf(T(k));
          if (b != QChar::DirON) {
            before = b;
            break;
          }
        }
        d = before == opposite ? opposite : embedding;
      }
      if (d == QChar::DirON) continue;
      for (const size_t at : {from, to}) {
        T(at) = d;
        for (size_t k = at + 1; k < m && cls[At(s[k])] == QChar::DirNSM; ++k) T(k) = d;
      }
    }
  }

  std::u32string_view t;
  const qint64 n;
  Types cls, type;
  std::vector<quint8> level;
  std::vector<qint32> closer;
  Types firstStrong;
};

}  // namespace

std::vector<quint8> Of(std::u32string_view text) { return Resolver(text).Resolve(); }

std::vector<quint8> OnLine(std::u32string_view text, const std::vector<quint8>& levels, qint64 from, qint64 to) {
  std::vector<quint8> line(levels.begin() + from, levels.begin() + to);
  ToLine(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), line);
  return line;
}

void ToLine(std::u32string_view line, std::vector<quint8>& levels) {
  // Blanks, isolate marks and what was set aside, before a separator or
  // the line's end, stand at the row's level.
  bool trailing = true;
  for (size_t i = line.size(); i-- > 0;) {
    const D d = QChar::direction(line[i]);
    if (d == QChar::DirS || d == QChar::DirB) {
      levels[i] = 0;
      trailing = true;
    } else if (trailing && (d == QChar::DirWS || IsolateOpener(d) || d == QChar::DirPDI || SetAside(d))) {
      levels[i] = 0;
    } else {
      trailing = false;
    }
  }
}

std::vector<qint64> Order(const std::vector<quint8>& levels) {
  std::vector<qint64> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<qint64>(i);
  if (levels.empty()) return order;
  const quint8 highest = *std::max_element(levels.begin(), levels.end());
  for (quint8 at = highest; at >= 1; --at) {
    for (size_t i = 0; i < levels.size();) {
      if (levels[static_cast<size_t>(order[i])] < at) {
        ++i;
        continue;
      }
      size_t e = i;
      while (e < levels.size() && levels[static_cast<size_t>(order[e])] >= at) ++e;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(e));
      i = e;
    }
  }
  return order;
}

}  // namespace DerizeVizo::BidiLevels
