#include "menus/shop.h"

void ShopPurchase() {}
