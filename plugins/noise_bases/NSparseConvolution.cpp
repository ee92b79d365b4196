#include "NSparseConvolution.h"

NSparseConvolution::NSparseConvolution() { name = kClassName; }

NSparseConvolution::~NSparseConvolution() = default;
