#include "app/preface.h"

#include <cstdio>

#include "platform/console.h"

void preface() {
  textcolor(1);
  textbackground(7);
  clrscr();
  std::printf("Zedavazovo valve gear\n");
  std::printf("\n");
  std::printf("any key to continue");
  wait_for_key();
  clrscr();
}
