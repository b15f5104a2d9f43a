/*
 * Turns Python objects into the library's GivenValue tree by asking what an object can do, not
 * just what its exact type is. GivenAt picks the kind, and ListOf and MapOf call it again for
 * their elements one level deeper. ArgumentsOf is the way in for a whole dict and sends file paths
 * through GivenPathOf, which keeps the file system's bytes. Everything here calls the Python API,
 * so the GIL must be held.
 */
#include "python/python_values.h"

#include <climits>
#include <cstdint>
#include <map>

namespace py = pybind11;

namespace {

constexpr int kDeepest = 4;  // nesting a parameter's value may have: mixes -> approach -> share

std::string TypeName(const py::handle& value) { return Py_TYPE(value.ptr())->tp_name; }

// A short repr for messages: reprlib's, which cuts long lists and texts.
std::string Shown(const py::handle& value) {
  // Allocated and never deleted, so that no destructor touches Python after the interpreter has
  // ended.
  static const py::object& shorten = *new py::object(py::module_::import("reprlib").attr("repr"));
  const py::str text = shorten(value);
  py::ssize_t size = 0;
  // The buffer belongs to `text`, so it is copied out below while `text` lives. Passing the size
  // keeps any NUL characters inside the text.
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (utf8 == nullptr) {  // a repr that is no UTF-8 (a lone surrogate): said in escapes instead
    PyErr_Clear();
    return py::str(py::module_::import("builtins").attr("ascii")(value));
  }
  return std::string(utf8, static_cast<std::size_t>(size));
}

bool IsInstance(const py::handle& value, const char* module, const char* name) {
  // Kept for the life of the process: a static py::object would be released after the interpreter.
  static std::map<std::string, py::object*> types;
  const std::string key = std::string(module) + "." + name;
  // A new key starts as nullptr. If the import throws, it stays so, and the next call tries the
  // import again.
  py::object*& type = types[key];
  if (type == nullptr) type = new py::object(py::module_::import(module).attr(name));
  return py::isinstance(value, *type);
}

GivenValue WholeOf(const py::handle& value) {
  const py::object number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!number) {  // an array of many numbers has __index__ but is no number
    PyErr_Clear();
    return GivenValue::OfOther(Shown(value), TypeName(value));
  }
  // A number beyond 64 bits sets `overflow` to 1 or -1: 2**70 is stored as LLONG_MAX, -2**70 as
  // LLONG_MIN. The message text comes from `number`, a Python int, so a numpy integer 5 is shown
  // as 5.
  int overflow = 0;
  long long n = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
  if (overflow != 0) n = overflow > 0 ? LLONG_MAX : LLONG_MIN;
  return GivenValue::OfWhole(n, Shown(number), TypeName(value));
}

GivenValue TextOf(const py::handle& value) {
  py::ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
  if (utf8 == nullptr) {
    PyErr_Clear();
    return GivenValue::OfOther(Shown(value), "str that is no UTF-8 text");
  }
  return GivenValue::OfText(std::string(utf8, static_cast<std::size_t>(size)), Shown(value), "str");
}

GivenValue GivenAt(const py::handle& value, int depth);

GivenValue ListOf(const py::handle& value, int depth) {
  std::vector<GivenValue> items;
  // This walks the value itself, so an iterator passed by the caller is used up afterwards.
  for (const py::handle& item : py::iter(value)) items.push_back(GivenAt(item, depth + 1));
  return GivenValue::OfList(std::move(items), Shown(value), TypeName(value));
}

GivenValue MapOf(const py::handle& value, int depth) {
  std::vector<std::pair<GivenValue, GivenValue>> entries;
  const py::object items = value.attr("items")();
  for (const py::handle& item : py::iter(items)) {
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
    // Keys are converted like values, so a key of the wrong type is left for the library to
    // refuse.
    entries.emplace_back(GivenAt(pair[0], depth + 1), GivenAt(pair[1], depth + 1));
  }
  return GivenValue::OfMap(std::move(entries), Shown(value), TypeName(value));
}

bool IsOrdered(const py::handle& value) {
  // Sets and mappings can be iterated too but are no lists: a set has no order, and a dict given
  // for paths would otherwise be read as a list of its keys.
  if (IsInstance(value, "collections.abc", "Set") || IsInstance(value, "collections.abc", "Mapping"))
    return false;
  const py::object iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(value.ptr()));
  if (!iterator) PyErr_Clear();
  return static_cast<bool>(iterator);
}

// The order of the checks matters. A bool is also an int, so flags come first; an int also counts
// as numbers.Real, so whole numbers come before reals; str and bytes can be iterated, so they are
// settled before lists, or b"ab" would become the list 97, 98.
GivenValue GivenAt(const py::handle& value, int depth) {
  PyObject* object = value.ptr();
  if (value.is_none()) return GivenValue::Absent();
  if (PyBool_Check(object) || IsInstance(value, "numpy", "bool_"))
    return GivenValue::OfFlag(py::bool_(py::reinterpret_borrow<py::object>(value)), Shown(value),
                              TypeName(value));
  if (PyUnicode_Check(object)) return TextOf(value);
  if (PyBytes_Check(object) || PyByteArray_Check(object))
    return GivenValue::OfOther(Shown(value), TypeName(value));
  // An array of many numbers has __index__ too, but is a list of them.
  const bool array = IsInstance(value, "numpy", "ndarray") && py::cast<int>(value.attr("ndim")) > 0;
  if (PyIndex_Check(object) && !array) return WholeOf(value);
  if (PyFloat_Check(object) || IsInstance(value, "numbers", "Real"))
    return GivenValue::OfReal(PyFloat_AsDouble(value.ptr()), Shown(value), TypeName(value));
  // Containers are opened at depths 0 to 3. One at depth 4 falls through to OfOther, so a list
  // that holds itself ends there instead of recursing on.
  if (depth < kDeepest && IsInstance(value, "collections.abc", "Mapping")) return MapOf(value, depth);
  if (depth < kDeepest && IsOrdered(value)) return ListOf(value, depth);
  return GivenValue::OfOther(Shown(value), TypeName(value));
}

}  // namespace

GivenValue GivenOf(const py::handle& value) { return GivenAt(value, 0); }

namespace {

bool IsPath(const py::handle& value) {
  return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) || IsInstance(value, "os", "PathLike");
}

GivenValue OnePathOf(const py::handle& value) {
  // Something that is no path keeps its real kind, so the library can refuse it by its type.
  if (!IsPath(value)) return GivenOf(value);
  static const py::object& encode = *new py::object(py::module_::import("os").attr("fsencode"));
  const py::bytes bytes = encode(value);
  return GivenValue::OfText(std::string(bytes), Shown(value), TypeName(value));
}

}  // namespace

GivenValue GivenPathOf(const py::handle& value) {
  // The path check comes first because a str can be iterated and would fall apart into its
  // characters.
  if (IsPath(value) || !IsOrdered(value)) return OnePathOf(value);
  std::vector<GivenValue> items;
  for (const py::handle& item : py::iter(value)) items.push_back(OnePathOf(item));
  return GivenValue::OfList(std::move(items), Shown(value), TypeName(value));
}

Arguments ArgumentsOf(const py::dict& values) {
  Arguments arguments{Arguments::Syntax::Typed, {}};
  for (const auto& [key, value] : values) {
    if (value.is_none()) continue;
    // A key that is no str is spelled as one, so 1 becomes "1" and can be named in the refusal of
    // an unknown key.
    const std::string name = py::str(key);
    arguments.Set(name, name == "paths" ? GivenPathOf(value) : GivenOf(value));
  }
  return arguments;
}
