/*
 * Translates two of the library's exception types into Python errors; an exception of another type
 * leaves the lambda, and pybind11 offers it to its other translators.
 */
#include "python/python_errors.h"

#include <pybind11/pybind11.h>

#include "media/media_loader.h"
#include "study/input_error.h"

namespace py = pybind11;

namespace {

void SetError(PyObject* type, const std::string& message) {
  PyObject* text =
      PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace");
  if (text == nullptr) return;  // the decoding error is raised instead
  PyErr_SetObject(type, text);
  // PyErr_SetObject takes a reference of its own, so the one the decoding made is given back here.
  Py_DECREF(text);
}

}  // namespace

std::string PythonSpelling(std::string_view key) {
  const std::size_t dot = key.find('.');
  if (dot == std::string_view::npos) return std::string(key);
  // Only the first dot splits: "mixes.W" becomes mixes['W'], and "a.b.c" would become a['b.c'].
  return std::string(key.substr(0, dot)) + "['" + std::string(key.substr(dot + 1)) + "']";
}

void RegisterExceptionTranslators() {
  py::register_exception_translator([](std::exception_ptr raised) {
    try {
      if (raised) std::rethrow_exception(raised);
    } catch (const InputError& error) {
      SetError(error.KindOf() == InputError::Kind::Type ? PyExc_TypeError : PyExc_ValueError,
               error.Worded(PythonSpelling));
    } catch (const MediaUnavailable& error) {
      SetError(PyExc_ImportError, error.what());
    }
  });
}
