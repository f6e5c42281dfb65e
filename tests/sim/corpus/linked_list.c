/* A singly linked list from a static pool: insert in order, remove,
   reverse, walk. */
#include "corpus.h"

/* Builds an ordered list in static storage, then removes nodes and reverses it, folding the values
   and length after each stage. Functions that may change the first node return the new head, which
   the caller must store. */
struct node { struct node *next; s16 value; };

static struct node pool[20];
static u8 used;

static struct node *insert_sorted(struct node *head, s16 value)
{
    /* Nodes are never given back, so the pool allows 20 insertions in all. */
    struct node *n = &pool[used++];
    struct node **link = &head;
    n->value = value;
    /* link points at the pointer to change, so the head needs no special case. Equal values go in
       before existing ones. */
    while (*link && (*link)->value < value)
        link = &(*link)->next;
    n->next = *link;
    *link = n;
    return head;
}

static struct node *remove_value(struct node *head, s16 value)
{
    struct node **link = &head;
    while (*link) {
        if ((*link)->value == value) {
            *link = (*link)->next;
            /* Only the first match is unlinked; an absent value leaves the list unchanged. */
            break;
        }
        link = &(*link)->next;
    }
    return head;
}

static struct node *reverse(struct node *head)
{
    struct node *prev = 0;
    while (head) {
        /* The successor is saved before its link is overwritten. */
        struct node *next = head->next;
        head->next = prev;
        prev = head;
        head = next;
    }
    return prev;
}

static void walk(const struct node *n)
{
    u8 count = 0;
    for (; n; n = n->next) {
        fold((u16)n->value);
        count++;
    }
    fold(count);
}

int main(void)
{
    struct node *head = 0;
    u8 i;
    s16 v = 17;
    for (i = 0; i < 20; i++) {
        v = (s16)((v * 13 + 7) % 101 - 50);
        head = insert_sorted(head, v);
    }
    walk(head);
    head = remove_value(head, head->value);
    head = remove_value(head, 999);
    head = remove_value(head, head->next->next->value);
    walk(head);
    head = reverse(head);
    walk(head);
    return corpus_result();
}
