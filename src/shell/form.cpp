#include "shell/form.h"

TForm1* Form1 = nullptr;
