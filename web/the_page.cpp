/*
 * Holds the one Page, built at first use, and reads its editors.
 */
#include "web/the_page.h"

Page& ThePage() {
  static Page page;
  return page;
}

MixSet MixesOfEditors() {
  MixSet mixes;
  for (Approach a : kApproaches) mixes[a] = ThePage().editors[a].Mix();
  return mixes;
}
