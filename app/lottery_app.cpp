#include "ui/lottery_window.h"
