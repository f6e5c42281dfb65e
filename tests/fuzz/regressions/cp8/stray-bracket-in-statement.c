void f(int n)
{
    n] = 0;
    bÿn) = 1;
}
