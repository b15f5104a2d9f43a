#pragma once

// Frames in a full run: enough to bring slots 1 to 100 of every stream into the picture.
inline constexpr int kFrameCount = 2000;

// The percentage shown as "PERCENT n" in frame f: f * 100 / 2000 rounded to the nearest
// whole number, halves to the even neighbour (frame 10 shows 0, frame 30 shows 2).
int ProgressPercentOfFrame(int frame);
