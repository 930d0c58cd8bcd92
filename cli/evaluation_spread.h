// How an evaluation's files are spread: over threads of one process (--jobs N), and over separate
// runs (--shard K/N), each evaluating one slice of the list, whose results `orvane evaluate merge`
// joins into what one run over the whole list prints.
#pragma once

#include <QJsonObject>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace orvane::cli {

struct Shard {
  int index = 1;     // K, from 1
  int count = 1;     // N
  long listed = 0;   // files in the whole list, filled in by the evaluation
};

struct EvaluationSpread {
  int jobs = 0;  // 0: one per available processor
  std::optional<Shard> shard;
};

// Reads argv[i] (and its value) when it is --jobs N (N >= 1) or --shard K/N (1 <= K <= N),
// moving i past them.
OptionTaken TakeSpreadOption(int argc, char** argv, int& i, EvaluationSpread& spread);

// The jobs to run: as asked, or one per available processor.
int JobsToRun(const EvaluationSpread& spread);

// The items [first, last) of a list of `total` that shard K of N holds: the K-th of N consecutive
// slices, as nearly equal in size as can be (a slice may be empty when N exceeds the list).
struct ItemRange {
  size_t first = 0;
  size_t last = 0;
};
ItemRange ShardItems(const Shard& shard, size_t total);

// Keeps of `items` (the whole list) the slice the spread's shard holds, and returns that shard
// with the list's length filled in; none, with every item kept, for a run over the whole list.
template <class Item>
std::optional<Shard> KeepShardItems(const EvaluationSpread& spread, std::vector<Item>& items) {
  if (!spread.shard) return std::nullopt;
  Shard shard = *spread.shard;
  shard.listed = static_cast<long>(items.size());
  const ItemRange slice = ShardItems(shard, items.size());
  items = std::vector<Item>(items.begin() + static_cast<long>(slice.first), items.begin() + static_cast<long>(slice.last));
  return shard;
}

// The member a shard's result carries, ",\"shard\":{...}", so that the merge can tell the shards
// of one evaluation are all there; empty for a run over the whole list.
std::string ShardMember(const std::optional<Shard>& shard);
// That member read back from a result (none for a run over the whole list); false with `error`.
bool ReadShardMember(const QJsonObject& result, std::optional<Shard>& shard, std::string& error);

}  // namespace orvane::cli
