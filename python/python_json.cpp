/*
 * Converts a JSON tree by recursion, each call turning one value and its children into new Python
 * objects, so the caller must hold the GIL throughout.
 */
#include "python/python_json.h"

#include <cmath>

namespace py = pybind11;

py::object PythonOfJson(const nlohmann::ordered_json& json) {
  using Type = nlohmann::ordered_json::value_t;
  switch (json.type()) {
    case Type::object: {
      py::dict object;
      for (const auto& [key, value] : json.items()) object[py::str(key)] = PythonOfJson(value);
      return object;
    }
    case Type::array: {
      py::list array;
      for (const auto& value : json) array.append(PythonOfJson(value));
      return array;
    }
    case Type::string: return py::str(json.get<std::string>());
    case Type::boolean: return py::bool_(json.get<bool>());
    case Type::number_integer: return py::int_(json.get<std::int64_t>());
    // Kept apart from the signed case because a value above 2^63 - 1 does not fit std::int64_t.
    case Type::number_unsigned: return py::int_(json.get<std::uint64_t>());
    case Type::number_float: {
      const double value = json.get<double>();
      // Caught here because py::float_ would pass on a NaN or an infinity unchanged.
      if (!std::isfinite(value)) return py::none();
      return py::float_(value);
    }
    case Type::null:
    case Type::binary:
    case Type::discarded: break;
  }
  return py::none();
}
