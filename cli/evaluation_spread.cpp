/*
 * Reads the spread options from the command line, cuts a list into slices, and writes and reads
 * the shard member of a result. An option passes through TakeSpreadOption into an
 * EvaluationSpread, from which JobsToRun and ShardItems later work. ShardMember and
 * ReadShardMember are a pair: the member names the one writes are those the other asks for, so
 * they must change together.
 */
#include "cli/evaluation_spread.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>

#include "cli/json_reading.h"
#include "cli/parallel_jobs.h"
#include "cli/translated.h"

namespace orvane::cli {
namespace {

// A whole positive number, nothing before or after it.
bool PositiveNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Zero, a minus or plus sign, a space, an empty text and a number too large for int all fail
  // here; "4x" fails because parsing stops before the end.
  return error == std::errc() && end == text.data() + text.size() && value >= 1;
}

bool ParseShard(std::string_view text, Shard& shard) {
  const size_t slash = text.find('/');
  return slash != std::string_view::npos && PositiveNumber(text.substr(0, slash), shard.index) &&
         PositiveNumber(text.substr(slash + 1), shard.count) && shard.index <= shard.count;
}

}  // namespace

OptionTaken TakeSpreadOption(int argc, char** argv, int& i, EvaluationSpread& spread) {
  const bool jobs = std::strcmp(argv[i], "--jobs") == 0;
  const bool shard = std::strcmp(argv[i], "--shard") == 0;
  if (!jobs && !shard) return OptionTaken::kNotThisOption;
  // Zero jobs can stand for "not given yet" because PositiveNumber refuses 0, so a second --jobs
  // is caught as misuse, like a second --shard or a missing value.
  if (i + 1 >= argc || (jobs && spread.jobs != 0) || (shard && spread.shard)) return OptionTaken::kMisused;
  const std::string_view value = argv[++i];
  if (jobs) return PositiveNumber(value, spread.jobs) ? OptionTaken::kTaken : OptionTaken::kMisused;
  Shard slice;
  if (!ParseShard(value, slice)) return OptionTaken::kMisused;
  spread.shard = slice;
  return OptionTaken::kTaken;
}

int JobsToRun(const EvaluationSpread& spread) { return spread.jobs > 0 ? spread.jobs : AvailableProcessors(); }

ItemRange ShardItems(const Shard& shard, size_t total) {
  // In 64 bits: total * count stays far inside them for any list that fits in memory.
  const auto bound = [&](int k) {
    // Multiplying before dividing makes neighbouring slices share a bound, so no item is lost or
    // held twice: 10 items in 3 shards give bounds 0, 3, 6, 10, and shard 2 holds items 3 to 5.
    return static_cast<size_t>(static_cast<unsigned long long>(total) * static_cast<unsigned>(k) /
                               static_cast<unsigned>(shard.count));
  };
  return {bound(shard.index - 1), bound(shard.index)};
}

std::string ShardMember(const std::optional<Shard>& shard) {
  if (!shard) return "";
  return ",\"shard\":{\"index\":" + std::to_string(shard->index) + ",\"count\":" + std::to_string(shard->count) +
         ",\"listed\":" + std::to_string(shard->listed) + "}";
}

bool ReadShardMember(const QJsonObject& result, std::optional<Shard>& shard, std::string& error) {
  shard.reset();
  if (!result.contains(QLatin1StringView("shard"))) return true;
  QJsonObject member;
  Shard read;
  int listed = 0;
  if (!ReadMember(result, "shard", member, error) || !ReadMember(member, "index", read.index, error) ||
      !ReadMember(member, "count", read.count, error) || !ReadMember(member, "listed", listed, error))
    return false;
  // An index within 1 to count also proves the count is at least 1; the merge sizes its slots by
  // count and subscripts them with index - 1.
  if (read.index < 1 || read.index > read.count || listed < 0) {
    error = Tr("orvane", "\"shard\": expected an index from 1 to its count and a list of 0 files or more").toStdString();
    return false;
  }
  read.listed = listed;
  shard = read;
  return true;
}

}  // namespace orvane::cli
