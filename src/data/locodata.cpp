#include "data/locodata.h"

#include <cstring>

locodata* x = nullptr;

void defaults() {
  std::strcpy(x->name, "Dariziri_Zora");
  x->piston = 1;
  x->yg = 8.25;
  x->pk = 19;
  x->eh = 20.625;
  x->qf = 9.125;
  x->qt = 5.5;
  x->ab = 4.25;
  x->db = 34;
  x->dd1 = 0;
  x->pr = 9.5;
  x->ao = 3;
  x->pw = 0.594;
  x->lap = 0.68;
  x->eg = 1.875;
  x->es = 11.25;
  x->cs = 6;
  x->d1c = 0;
  x->fa = 10;
  x->ka = 10;
  x->ro = 16.8454;
}
