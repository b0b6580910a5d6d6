// Pieces of SQL text that the service library builds itself. Names are
// always quoted identifiers and values always bound parameters, so nothing
// from outside changes what a statement does.
#pragma once

#include <string>

namespace VantorSpace {
namespace sqltext {

/// `name` as a quoted SQL identifier ("a""b" for a"b).
std::string quoteIdent(const std::string& name);

/// The SQL form of an operator text: trimmed and compared without case
/// against =, <>, !=, <, <=, >, >= and like. "" when it is none of them.
std::string normalizeOperator(const std::string& op);

/// Whether a like pattern holds a wildcard (% or _).
bool hasLikeWildcard(const std::string& pattern);

}  // namespace sqltext
}  // namespace VantorSpace
