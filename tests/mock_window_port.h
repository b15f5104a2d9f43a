/*
 * Lets tests set expectations on the window port's calls and supply their results without a
 * window.
 */
#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "platform/window_port.h"

class MockWindowPort : public WindowPort {
 public:
  /* Returns a null surface unless the test sets an action. */
  MOCK_METHOD(std::unique_ptr<DrawingSurface>, MakeFreshSurface, (), (override));
  MOCK_METHOD(void, BlitSurface, (const DrawingSurface&), (override));
  MOCK_METHOD(void, FocusStartButton, (), (override));
  MOCK_METHOD(void, FocusStopButton, (), (override));
  MOCK_METHOD(int, SpeedBarPosition, (), (const, override));
  MOCK_METHOD(void, ProcessPendingInput, (), (override));
  MOCK_METHOD(void, Beep, (), (override));
};
