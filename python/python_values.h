#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "request/given_value.h"

// Python's values as the library reads them (typed syntax): None is no value (the parameter's
// default), bool and numpy.bool_ are flags, int and anything with __index__ whole numbers,
// float and other real numbers reals, str text (UTF-8; a str that is none is named so), an
// ordered collection (list, tuple, range, array, iterator) a list, a Mapping a map. Anything
// else, a set included, is named by its type. The library words every refusal, naming the
// parameter; this only reads.
GivenValue GivenOf(const pybind11::handle& value);

// A file's path as open() takes one: str, bytes or os.PathLike, its bytes as the file system
// spells them (names that are no UTF-8 included).
GivenValue GivenPathOf(const pybind11::handle& value);

// Arguments by the library's keys, from a dict of Python values; None values are left out.
Arguments ArgumentsOf(const pybind11::dict& values);
